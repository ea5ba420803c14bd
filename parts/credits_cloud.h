// SPDX-License-Identifier: MIT
#pragma once
// The credits: a slow cloud of white sprites before a fixed camera, and a small caption in
// the middle that changes at each third of the part.
#include "draw/particles.h"
#include "draw/reduced_layer.h"
#include "engine/part.h"

class cTexture;

class cCreditsCloud : public cPart {
public:
    // "_code.png", "_gfx.png", "_mzx.png", one per third; a missing one shows a white card.
    const cTexture* captionTextures[3] = {};
    cPointGravity repeller;
    cParticleEmitter emitter;
    cParticleSystem particles;
    cReducedLayer cloudLayer;

    cCreditsCloud();
    void draw(const cFrameInput& input) override;
    void setup() override;
    void rewind() override { particles.restart(); }
    // The caption this many milliseconds into the part: each from the first instant of its
    // third up to the next one's.
    const cTexture* caption(float partTime) const;
};
