// SPDX-License-Identifier: MIT
#pragma once
// Dark line pairs scrolling up over the picture: two rows dark, two clear, 40 rows a second.
#include "engine/part.h"
#include "resources/texture.h"

class cInterlace : public cPart {
public:
    cTexture texture;
    float alpha;

    explicit cInterlace(float alpha) : alpha(alpha) {}
    void draw(const cFrameInput& input) override;
    bool look(const cFrameInput& input, cLayerLook& result) override;
    void setup() override;
    // The pattern's texture coordinate v along the frame's top and bottom edges at time.
    float patternTop(float time) const;
    float patternBottom(float time) const;
};
