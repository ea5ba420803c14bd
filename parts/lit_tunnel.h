// SPDX-License-Identifier: MIT
#pragma once
// The opening tube flight: lit, its speed keyed over the scene, with a picture fading in
// over it and a brief sun flash.
#include "engine/part.h"
#include "math/curve.h"
#include "resources/mesh.h"

class cTexture;

class cLitTunnel : public cPart {
public:
    cTexture* texture = nullptr;
    cTexture* overlayTexture = nullptr;
    cTexture* sunTexture = nullptr;
    cMesh mesh;
    cCatmullScalar speedCurve;
    cCatmullScalar sunCurve;
    cLinearScalar overlayCurve;
    int rings = 20;
    int segments = 30;

    cLitTunnel();
    void draw(const cFrameInput& input) override;
    void setup() override;
};
