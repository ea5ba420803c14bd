// SPDX-License-Identifier: MIT
#pragma once
// Zoom blur: the layers below render into a square of up to 512 x 512 inside the picture,
// which is captured and painted back as several enlarged additive copies centred on the screen.
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    void draw(const cFrameInput& input) override;
    void setup() override;

private:
    // Sums every copy in one full-screen pass; where the driver has no fragment programs the
    // copies are blended one quad at a time.
    bool foldsPrograms = false;
    std::string sumText;  // the program's summing part
    // By the layers they lay over, made on first use.
    std::map<std::string, std::unique_ptr<cShader>> programs;

    // Sizes the capture square to the picture as it is now.
    void fitCapture();
    float copySize(int copy) const;
    // Null when the driver rejects the program.
    const cShader* sumProgram(const std::vector<cLayerLook>& folds);
    // The sum, with the layers drawn right after the blur laid over in the same pass instead
    // of passes of their own.
    void drawSum(const cShader& sum, const std::vector<cLayerLook>& folds);
};
