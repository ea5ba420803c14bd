#pragma once
// Zoom blur: the layers below render into a 512 x 512 square, which is captured and painted
// back as several enlarged additive copies centred on the screen.
#include "engine/part.h"
#include "resources/texture.h"

class cRadialBlur : public cPart {
public:
    cTexture texture;
    int copies;
    float spread;

    cRadialBlur(int copies, float spread) : copies(copies), spread(spread) {}
    void prepare() override;
    void draw(float time) override;
    void setup() override;
};
