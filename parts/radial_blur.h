// SPDX-License-Identifier: MIT
#pragma once
// Zoom blur: the layers below render into a 512 x 512 square, which is captured and painted
// back as several enlarged additive copies centred on the screen.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/part.h"
#include "resources/shader.h"
#include "resources/texture.h"

class cInterlace;
class cLayerBitmap;
struct cScreenPicture;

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
    // An interlace or a bitmap layer drawn right after the blur, laid over the frame in the
    // blur's own pass instead of a pass of its own.
    struct cFold {
        cInterlace* interlace;
        cLayerBitmap* bitmap;
        const cScreenPicture* copy;  // the bitmap's picture at the frame's size
    };

    // Sums every copy in one full-screen pass; where the driver has no fragment programs the
    // copies are blended one quad at a time.
    bool foldsPrograms = false;
    std::string sumText;  // the program's summing part
    std::map<std::string, std::unique_ptr<cShader>> programs;  // by the folds they lay, made on first use

    float copySize(int copy) const;
    std::vector<cFold> layersToFold() const;
    // Null when the driver rejects the program.
    const cShader* program(const std::vector<cFold>& folds);
    void drawSum(const cShader& sum, const std::vector<cFold>& folds, float time);
};
