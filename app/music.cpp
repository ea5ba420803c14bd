// SPDX-License-Identifier: MIT
#include "app/music.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/report.h"

namespace {
constexpr int outputRate = cSpectrumAnalyser::rate;
constexpr int outputChannels = 2;
// Frames per device buffer: about 23 ms, the same span the spectrum looks at.
constexpr int deviceFrames = 1024;
constexpr int frameBytes = outputChannels * int(sizeof(std::int16_t));
// Without a mix for this long the output has stalled (or stopped): its position is not known.
constexpr double stallMilliseconds = 200.0;

bool openMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format or rate changes allowed: SDL converts for the device, so the mix and the
    // spectrum's bins stay at 44100 Hz whatever the hardware runs at.
    if (Mix_OpenAudioDevice(outputRate, AUDIO_S16SYS, outputChannels, deviceFrames, nullptr, 0) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
}

cMusic::cMusic(double delay) : audioDelay(delay) {}

cMusic::~cMusic() { close(); }

bool cMusic::openDevice()
{
    if (!muted) {
        if (openMixer()) return true;
        report(cSeverity::warning, "",
               std::string("no sound device (") + SDL_GetError() + "); the music plays silently");
    }
    // Without a sound card the silent driver still plays the stream and drives the spectrum.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = openMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
}

void cMusic::init(const std::string& path)
{
    close();
    deviceOpen = openDevice();
    if (!deviceOpen) {
        report(cSeverity::warning, path, std::string("no audio output (") + SDL_GetError() + ")");
        return;
    }
    Mix_SetPostMix(collect, this);
    // SDL's PulseAudio and PipeWire outputs end in a sound server that knows the latency it
    // adds. (ALSA routed to a server has a buffer of its own the server does not count, so
    // there the device buffers stay the estimate.)
    const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    if (driver == "pulseaudio" || driver == "pipewire") {
        server.start([this](double milliseconds) { serverReading(milliseconds); });
    }
    // A pulled headset or a stopped sound server removes the open device; only output counts,
    // and the mixer has the one.
    SDL_AddEventWatch(watchDevice, this);

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        report(cSeverity::warning, path, std::strerror(errno));
        return;
    }
    // The mixer reads the file as it plays and closes it with the stream.
    stream = Mix_LoadMUS_RW(SDL_RWFromFP(file, SDL_TRUE), 1);
    if (!stream) report(cSeverity::warning, path, std::string("not a playable music file (") + Mix_GetError() + ")");
}

void cMusic::play()
{
    if (!stream) return;
    forgetPosition();
    paused = false;
    Mix_PlayMusic(stream, -1);
}

void cMusic::stop()
{
    if (!stream) return;
    Mix_HaltMusic();
    forgetPosition();
}

void cMusic::pause(bool newPaused)
{
    if (!stream) return;
    {
        std::lock_guard<std::mutex> hold(mixLock);
        paused = newPaused;
    }
    if (newPaused) {
        Mix_PauseMusic();
    } else {
        Mix_ResumeMusic();
    }
}

void cMusic::seek(double milliseconds)
{
    if (!stream) return;
    // A buffer mixed between the move and the new count is at most one buffer's error, which
    // the picture's clock slews away.
    if (Mix_SetMusicPosition(std::max(0.0, milliseconds) / 1000.0) != 0) {
        report(cSeverity::warning, "", std::string("the music cannot seek (") + Mix_GetError() + ")");
    }
    forgetPosition(std::int64_t(std::max(0.0, milliseconds) * outputRate / 1000.0));
}

void cMusic::forgetPosition(std::int64_t newStart)
{
    std::lock_guard<std::mutex> hold(mixLock);
    mixedAny = false;
    framesBeforeLastMix = newStart;
    lastMixFrames = 0;
    historyFrom = newStart;
}

double cMusic::sinceMix() const
{
    return double(SDL_GetPerformanceCounter() - lastMixAt) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void cMusic::serverReading(double milliseconds)
{
    std::lock_guard<std::mutex> hold(mixLock);
    if (!mixedAny || paused) return;
    // The server counts from now; the newest frames were written right after their mix.
    serverDelays.add(milliseconds + sinceMix());
}

std::optional<double> cMusic::heardPosition()
{
    if (deviceLost) {
        if (!deviceLossReported) {
            report(cSeverity::warning, "", "the sound device was removed; the demo goes on silently");
            deviceLossReported = true;
        }
        return std::nullopt;
    }
    std::lock_guard<std::mutex> hold(mixLock);
    if (!mixedAny || paused) return std::nullopt;
    const double since = sinceMix();
    if (since > stallMilliseconds) return std::nullopt;
    // Without a server's figure: the buffer just mixed waits behind the one the device is
    // playing, so its last frame is heard two buffers from the mix.
    const double delay = serverDelays.value().value_or(2.0 * lastMixFrames * 1000.0 / outputRate);
    const double mixedEnd = double(framesBeforeLastMix + lastMixFrames) * 1000.0 / outputRate;
    // Nothing beyond the newest frame can be heard: a late mix holds the position there.
    return mixedEnd - delay + std::min(since, delay) - audioDelay;
}

void cMusic::getSpectrum(double milliseconds, float* buffer)
{
    std::lock_guard<std::mutex> hold(mixLock);
    const std::int64_t mixedEnd = framesBeforeLastMix + lastMixFrames;
    const std::int64_t oldest = std::max(historyFrom, mixedEnd - historyFrames);
    analyser.analyseHeard(
        milliseconds,
        [&](long long frame) -> const float* {
            if (!stream || frame < oldest || frame >= mixedEnd) return nullptr;
            return &history[std::size_t(2 * (frame % historyFrames))];
        },
        buffer);
}

void cMusic::close()
{
    if (!deviceOpen) return;
    server.stop();
    {
        std::lock_guard<std::mutex> hold(mixLock);
        serverDelays.clear();
    }
    SDL_DelEventWatch(watchDevice, this);
    Mix_SetPostMix(nullptr, nullptr);
    if (stream) {
        Mix_HaltMusic();
        Mix_FreeMusic(stream);
        stream = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    forgetPosition();
    deviceOpen = false;
    deviceLost = false;
    deviceLossReported = false;
}

int cMusic::watchDevice(void* self, SDL_Event* event)
{
    if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture) {
        static_cast<cMusic*>(self)->deviceLost = true;
    }
    return 1;
}

void cMusic::collect(void* self, std::uint8_t* bytes, int length)
{
    auto& music = *static_cast<cMusic*>(self);
    // The track is mixed from the start of the first buffer after play, so counting the
    // buffers mixed while it plays gives its position.
    if (!Mix_PlayingMusic() || Mix_PausedMusic()) return;
    std::lock_guard<std::mutex> hold(music.mixLock);
    if (music.mixedAny) music.framesBeforeLastMix += music.lastMixFrames;
    music.mixedAny = true;
    music.lastMixFrames = length / frameBytes;
    music.lastMixAt = SDL_GetPerformanceCounter();
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes);
    for (int i = 0; i < music.lastMixFrames; ++i) {
        const std::size_t at = std::size_t(2 * ((music.framesBeforeLastMix + i) % historyFrames));
        music.history[at] = samples[2 * i] / 32768.0f;
        music.history[at + 1] = samples[2 * i + 1] / 32768.0f;
    }
}
