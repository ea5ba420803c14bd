// SPDX-License-Identifier: MIT
#include "tests/support/draw_part.h"

#include "engine/frame_input.h"
#include "engine/part.h"

// Restarts the spectrum at that time, then draws the part with the part's start.
void drawAt(cPart& part, float time, cSoundtrack* music)
{
    cFrameSpectrum spectrum;
    spectrum.restart(music, time);
    part.draw(cFrameInput(time, part.start, spectrum));
}
