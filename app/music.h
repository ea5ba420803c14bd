// SPDX-License-Identifier: MIT
#pragma once
// The soundtrack: one MP3 streamed and looped on the default output device, and the
// spectrum of what is being played, which the cube field pulses with.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include <SDL_mixer.h>

#include "engine/platform.h"
#include "engine/spectrum.h"

union SDL_Event;

// One at a time: the mixer and its output device are process-wide.
class cMusic : public cSoundtrack {
public:
    cMusic() = default;
    ~cMusic() override;
    cMusic(const cMusic&) = delete;
    cMusic& operator=(const cMusic&) = delete;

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
    // Writes 512 magnitudes of the latest 1024 output frames (zeros without a stream).
    void getSpectrum(float* buffer) override;
    // From the frames of the track mixed so far, less the device buffer still ahead of them,
    // carried on by the system clock since the last mix; nothing once the output has asked
    // for no sound for longer than 200 ms, or once the device has gone (said in one line the
    // first time), so the picture runs on alone.
    std::optional<double> heardPosition() override;

private:
    static constexpr int ringSamples = 2 * cSpectrumAnalyser::frameCount;

    bool deviceOpen = false;
    // The type's tag differs between SDL_mixer versions, hence the header rather than a
    // declaration of it.
    Mix_Music* stream = nullptr;
    cSpectrumAnalyser analyser;
    // Written by the audio thread after each mix, read by getSpectrum.
    std::mutex ringLock;
    std::array<float, ringSamples> ring{};
    int ringWrite = 0;
    std::array<float, ringSamples> latest{};
    // Written by the audio thread after each mix of the track, read by heardPosition.
    std::mutex positionLock;
    bool mixedAny = false;
    bool paused = false;
    std::int64_t framesBeforeLastMix = 0;
    int lastMixFrames = 0;
    std::uint64_t lastMixAt = 0;

    // Set by SDL's event watch, from whichever thread posts the removal.
    std::atomic<bool> deviceLost{false};
    bool deviceLossReported = false;

    // Counts the track's frames anew from `start`, where it was started or moved to.
    void forgetPosition(std::int64_t start = 0);

    bool openDevice();
    void close();
    static void collect(void* self, std::uint8_t* bytes, int length);
    static int watchDevice(void* self, SDL_Event* event);
};
