// SPDX-License-Identifier: MIT
#include "tools/render/track_spectrum.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/report.h"

namespace {
constexpr int rate = cSpectrumAnalyser::rate;
constexpr int channels = 2;
}

void cTrackSpectrum::init(const std::string& file)
{
    samples.clear();
    path.clear();
    // The mixer's own reason for a file it cannot open does not say that it is missing.
    if (std::FILE* stream = std::fopen(file.c_str(), "rb")) {
        std::fclose(stream);
        path = file;
    } else {
        report(cSeverity::warning, file, std::strerror(errno));
    }
}

void cTrackSpectrum::decode()
{
    // The silent driver is enough: the mixer is only asked to decode and convert the file.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(rate, AUDIO_S16SYS, channels, 1024, nullptr, 0) != 0) {
        report(cSeverity::warning, path, std::string("cannot open the decoder (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
        const auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        samples.resize(chunk->alen / sizeof(std::int16_t) / channels * channels);
        std::transform(pcm, pcm + samples.size(), samples.begin(), [](std::int16_t s) { return s / 32768.0f; });
        Mix_FreeChunk(chunk);
    } else {
        report(cSeverity::warning, path, std::string("not a playable music file (") + Mix_GetError() + ")");
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void cTrackSpectrum::getSpectrum(double milliseconds, float* buffer)
{
    if (!path.empty()) {
        decode();
        path.clear();
    }
    const long long trackFrames = static_cast<long long>(samples.size() / channels);
    // Before the start the device has played nothing yet: those frames are silent.
    analyser.analyseHeard(
        milliseconds,
        [&](long long frame) -> const float* {
            if (frame < 0 || trackFrames == 0) return nullptr;
            return &samples[static_cast<std::size_t>(frame % trackFrames) * channels];
        },
        buffer);
}
