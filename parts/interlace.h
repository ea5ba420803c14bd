#pragma once
// Dark line pairs scrolling up over the picture: two rows dark, two clear, 40 rows a second.
#include "engine/part.h"
#include "resources/texture.h"

class cInterlace : public cPart {
public:
    cTexture texture;
    float alpha;

    explicit cInterlace(float alpha) : alpha(alpha) {}
    void prepare() override {}
    void draw(float time) override;
    void setup() override;
};
