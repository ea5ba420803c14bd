// SPDX-License-Identifier: MIT
#pragma once
// The closing scene: a fountain of red sprites pushed away from a point, fading to black
// over its last seconds.
#include "draw/particles.h"
#include "draw/reduced_layer.h"
#include "engine/part.h"
#include "math/curve.h"

class cParticleFountain : public cPart {
public:
    // The opacity of the black fade.
    cLinearScalar fadeCurve;
    cPointGravity repeller;
    cParticleEmitter emitter;
    cParticleSystem particles;
    cReducedLayer fountainLayer;

    cParticleFountain();
    void draw(const cFrameInput& input) override;
    void setup() override;
    void rewind() override { particles.restart(); }
};
