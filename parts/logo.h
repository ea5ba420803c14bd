// SPDX-License-Identifier: MIT
#pragma once
// The opening: a black screen with the logo flickering at random opacity, then the black
// lifts and the logo fades to reveal the first tunnel.
#include "engine/part.h"
#include "math/curve.h"

class cTexture;

class cLogo : public cPart {
public:
    // Opacities of the logo and of the black under it.
    cCatmullScalar logoCurve;
    cLinearScalar blackCurve;
    cTexture* logoTexture = nullptr;

    void draw(const cFrameInput& input) override;
    void setup() override;
};
