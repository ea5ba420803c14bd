// SPDX-License-Identifier: MIT
#pragma once
// Two pyramids in black linear fog, a camera on a key-framed path and a black full-screen
// strobe pulsing on the music's accents.
#include "engine/part.h"
#include "math/curve.h"

class cMesh;
class cTexture;

class cPyramids : public cPart {
public:
    cCatmullCurve eyeCurve;
    cCatmullCurve targetCurve;
    // The strobe's opacity.
    cLinearScalar flashCurve;
    cMesh* pyramidMesh1 = nullptr;
    cMesh* pyramidMesh2 = nullptr;
    cTexture* pyramidTexture1 = nullptr;
    cTexture* pyramidTexture2 = nullptr;

    cPyramids();
    void draw(const cFrameInput& input) override;
    void setup() override;
};
