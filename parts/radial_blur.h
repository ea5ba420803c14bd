#pragma once
// Zoom blur: the layers below render into a 512 x 512 square, which is captured and painted
// back as several enlarged additive copies centred on the screen.
#include <memory>

#include "engine/part.h"
#include "resources/shader.h"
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

private:
    // Sums every copy in one full-screen pass; null where the driver has no fragment programs,
    // and the copies are then blended one quad at a time.
    std::unique_ptr<cShader> sumProgram;
    float copySize(int copy) const;
};
