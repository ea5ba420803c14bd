// SPDX-License-Identifier: MIT
#include "engine/frame_input.h"

#include "engine/platform.h"

void cFrameSpectrum::restart(cSoundtrack* newMusic, double newTime)
{
    music = newMusic;
    time = newTime;
    // Only marks a new frame; the soundtrack is read lazily, on the first bins call.
    sampled = false;
}

const std::array<float, cFrameSpectrum::binCount>& cFrameSpectrum::bins()
{
    if (!sampled) {
        // Zeroing first leaves silence when there is no soundtrack.
        values.fill(0.0f);
        if (music) music->getSpectrum(time, values.data());
        sampled = true;
    }
    return values;
}
