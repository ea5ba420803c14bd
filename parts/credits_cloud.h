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
    void rewind() override { particles.restart(); }
    // The caption at time; the first and second only strictly inside their thirds.
    const cTexture* caption(float time) const;
};
