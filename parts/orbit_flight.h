// SPDX-License-Identifier: MIT
#pragma once
// The first mesh flight: "Daath.N3D" with "ize.N3D" turned a quarter about y, seen from a
// camera circling them on a wide path; they start turning once the camera rests.
#include "engine/part.h"
#include "math/curve.h"

class cMesh;
class cTexture;

class cOrbitFlight : public cPart {
public:
    cCatmullCurve eyeCurve;
    cCatmullCurve targetCurve;
    cMesh* mainMesh = nullptr;
    cMesh* izeMesh = nullptr;
    cTexture* mainTexture = nullptr;
    cTexture* izeTexture = nullptr;

    cOrbitFlight();
    void draw(const cFrameInput& input) override;
    void setup() override;
    // The structure's turn about its vertical axis in degrees, this long into the part: none
    // until the camera's last key, then steady to the end, so the scene moves while the camera
    // rests.
    float turnAngle(float partTime) const;
};
