// SPDX-License-Identifier: MIT
#pragma once
// Clears colour and depth at the start of every frame (layer 0).
#include "engine/part.h"
#include "math/vector.h"

class cClearBuffer : public cPart {
public:
    cVector4 colour;

    explicit cClearBuffer(const cVector4& colour) : colour(colour) {}
    void draw(const cFrameInput& input) override;
};
