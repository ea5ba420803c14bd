// SPDX-License-Identifier: MIT
#pragma once
// The second mesh flight: "ize.N3D" and "eye.N3D" spinning about three axes inside the knot
// "abs.N3D", untextured and shaded by its own material; the camera keys are offsets from the
// part's start.
#include "engine/part.h"
#include "math/curve.h"

class cMesh;
class cTexture;

class cSpinningEye : public cPart {
public:
    cCatmullCurve eyeCurve;
    cCatmullCurve targetCurve;
    cMesh* eyeMesh = nullptr;
    cMesh* izeMesh = nullptr;
    cMesh* absMesh = nullptr;
    cTexture* izeTexture = nullptr;
    cTexture* eyeTexture = nullptr;

    cSpinningEye();
    void draw(const cFrameInput& input) override;
    void setup() override;
};
