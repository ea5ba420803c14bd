// SPDX-License-Identifier: MIT
#pragma once
// The soundtrack: one MP3 streamed and looped on the default output device, and the
// spectrum of what is being heard, which the cube field pulses with.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/server_latency.h"
#include "base/recent_median.h"
#include "engine/platform.h"
#include "engine/spectrum.h"

struct _Mix_Music;
union SDL_Event;

// One at a time: the mixer and its output device are process-wide.
class cMusic : public cSoundtrack {
public:
    // `audioDelay`: milliseconds the sound is heard later than the output reports (wireless
    // headphones, a television), or earlier when negative.
    explicit cMusic(double audioDelay = 0.0);
    ~cMusic() override;
    cMusic(const cMusic&) = delete;
    cMusic& operator=(const cMusic&) = delete;

    // Plays on the silent output from the start, as without a sound card: the spectrum and
    // the picture's clock go on as when heard. Set before init.
    bool muted = false;

    // Opens the output device (a silent one when no real device opens) and the stream;
    // a missing or unreadable file is said in one line on standard error and leaves the
    // music silent.
    void init(const std::string& path) override;
    // Starts the stream from its beginning, looping forever.
    void play() override;
    void stop() override;
    // Mix_PauseMusic / Mix_ResumeMusic; no position is reported while paused.
    void pause(bool paused) override;
    // Mix_SetMusicPosition; the heard position then counts from `milliseconds`.
    void seek(double milliseconds) override;
    // From the frames the mixer kept of what it mixed (about three seconds; zeros without a
    // stream, and for what was not mixed).
    void getSpectrum(double milliseconds, float* buffer) override;
    // From the frames of the track mixed so far, less the output latency still ahead of the
    // newest (the sound server's figure where one reports it, else two device buffers) and
    // the audio delay, carried on by the system clock since the last mix; nothing once the
    // output has asked for no sound for longer than 200 ms, or once the device has gone (said
    // in one line the first time), so the picture runs on alone.
    std::optional<double> heardPosition() override;

private:
    static constexpr std::int64_t historyFrames = 1 << 17;

    double audioDelay = 0.0;
    bool deviceOpen = false;
    _Mix_Music* stream = nullptr;
    cSpectrumAnalyser analyser;
    cServerLatency server;
    // Written by the audio thread after each mix of the track (and by the server's readings),
    // read by heardPosition and getSpectrum.
    std::mutex mixLock;
    // Frame n of the track at 2 * (n % historyFrames), for the frames from historyFrom on.
    std::vector<float> history = std::vector<float>(2 * historyFrames);
    std::int64_t historyFrom = 0;
    bool mixedAny = false;
    bool paused = false;
    std::int64_t framesBeforeLastMix = 0;
    int lastMixFrames = 0;
    std::uint64_t lastMixAt = 0;
    // How long after its mix the newest frame is heard, from the server's readings.
    cRecentMedian<9> serverDelays;

    // Set by SDL's event watch, from whichever thread posts the removal.
    std::atomic<bool> deviceLost{false};
    bool deviceLossReported = false;

    // Counts the track's frames anew from `start`, where it was started or moved to.
    void forgetPosition(std::int64_t start = 0);
    // Milliseconds since the last mix; under mixLock.
    double sinceMix() const;
    void serverReading(double milliseconds);

    bool openDevice();
    void close();
    static void collect(void* self, std::uint8_t* bytes, int length);
    static int watchDevice(void* self, SDL_Event* event);
};
