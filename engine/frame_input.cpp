// SPDX-License-Identifier: MIT
#include "engine/frame_input.h"

#include "engine/platform.h"

void cFrameSpectrum::restart(cSoundtrack* newMusic)
{
    music = newMusic;
    sampled = false;
}

const std::array<float, cFrameSpectrum::binCount>& cFrameSpectrum::bins()
{
    if (!sampled) {
        values.fill(0.0f);
        if (music) music->getSpectrum(values.data());
        sampled = true;
    }
    return values;
}
