// SPDX-License-Identifier: MIT
#pragma once
// Draws one part outside a frame, with the input a frame at that time would hand it.
class cPart;
class cSoundtrack;

// `time` is on the timeline; the spectrum comes from `music` (silence when null).
void drawAt(cPart& part, float time, cSoundtrack* music = nullptr);
