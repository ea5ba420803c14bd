// SPDX-License-Identifier: MIT
#pragma once
// The closing scene: a fountain of red sprites pushed away from a point, fading to black
// over its last seconds.
#include "draw/particles.h"
#include "engine/part.h"
#include "math/curve.h"

class cParticleFountain : public cPart {
public:
    // Its y is the opacity of the black fade.
    cLinearCurve fadeCurve;
    cParticleSystem particles;

    cParticleFountain();
    void prepare() override {}
    void draw(float time) override;
    void setup() override;
    void rewind() override { particles.restart(); }
};
