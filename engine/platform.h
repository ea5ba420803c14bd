// SPDX-License-Identifier: MIT
#pragma once
// What the engine needs from the platform: a window to present in, a clock and a soundtrack.
// The player implements them with SDL and SDL_mixer, the offline renderer with its own
// target and the decoded track; nothing here names a platform library.
#include <optional>
#include <string>

class cScreen {
public:
    virtual ~cScreen() = default;
    // Opens the window with a current GL context; false after the failure was reported, with
    // everything undone.
    virtual bool create(const std::string& title, int width, int height, bool fullscreen, int refreshRate) = 0;
    // Hands every pending event on, so a slow frame never queues input.
    virtual void handleEvents() = 0;
    virtual void swapBuffers() = 0;
    virtual void destroy() = 0;
};

// Whole milliseconds since the last reset.
class cClock {
public:
    virtual ~cClock() = default;
    virtual void reset() = 0;
    virtual float elapsed() const = 0;
};

// The music track, and the spectrum of what is being played, which the cube field pulses with.
class cSoundtrack {
public:
    virtual ~cSoundtrack() = default;
    // A missing or unreadable file is reported and leaves the soundtrack silent.
    virtual void init(const std::string& path) = 0;
    // Starts from the beginning, looping forever.
    virtual void play() = 0;
    virtual void stop() = 0;
    // Holds the track where it is, or goes on from there.
    virtual void pause(bool) {}
    // Moves the playing track to `milliseconds` from its start; the heard positions then
    // count from there.
    virtual void seek(double) {}
    // Writes 512 magnitudes of the 1024 frames heard up to `milliseconds` into the track (zeros
    // in silence and for what was not played).
    virtual void getSpectrum(double milliseconds, float* buffer) = 0;
    // Milliseconds into the track of the sound leaving the output now, counted from the start
    // of play (negative until the first samples are heard); nothing when it cannot tell: no
    // track, not playing, or the output stalled. The picture's clock follows it.
    virtual std::optional<double> heardPosition() { return std::nullopt; }
};
