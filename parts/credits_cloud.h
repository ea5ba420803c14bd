// SPDX-License-Identifier: MIT
#pragma once
// The credits: a slow cloud of white sprites before a fixed camera, and a small caption in
// the middle that changes at each third of the part.
#include <memory>

#include "draw/particles.h"
#include "engine/part.h"
#include "math/curve.h"

class cTexture;

class cCreditsCloud : public cPart {
public:
    // "_code.png", "_gfx.png", "_mzx.png", one per third; a missing one shows a white card.
    const cTexture* captionTextures[3] = {};
    std::unique_ptr<cCatmullCurve> cameraCurve;
    cParticleSystem particles;

    cCreditsCloud();
    void prepare() override {}
    void draw(float time) override;
    void setup() override;
    // The caption at time: each from the start of its third up to the next one's.
    const cTexture* caption(float time) const;
};
