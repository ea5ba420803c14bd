// SPDX-License-Identifier: MIT
#pragma once
// Zoom blur: the layers below render into a square of up to 512 x 512 inside the picture,
// which is captured and painted back as several enlarged additive copies centred on the screen.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draw/reduced_layer.h"
#include "engine/part.h"
#include "resources/shader.h"
#include "resources/texture.h"

// Where the copies are summed. Summed into a smaller buffer and magnified, a blur looks the same
// for a fraction of the samples: at the capture's size, as the capture holds no finer detail,
// or for a blur whose copies spread wide over soft layers at half the frame's size, each way
// whichever is smaller.
enum class cBlurSum { fullSize, captureSize, halfSize };

class cRadialBlur : public cPart {
public:
    cTexture texture;
    int copies;
    float spread;
    cBlurSum sumSize;

    cRadialBlur(int copies, float spread, cBlurSum sumSize = cBlurSum::fullSize)
        : copies(copies), spread(spread), sumSize(sumSize)
    {
    }
    void prepare() override;
    void draw(const cFrameInput& input) override;
    void setup() override;

private:
    // Sums every copy in one full-screen pass; where the driver has no fragment programs the
    // copies are blended one quad at a time.
    bool foldsPrograms = false;
    std::string sumText;  // the program's summing part
    // By what they sum or magnify and the layers they lay over, made on first use.
    std::map<std::string, std::unique_ptr<cShader>> programs;
    cReducedLayer sumLayer;

    // Sizes the capture square to the picture as it is now.
    void fitCapture();
    float copySize(int copy) const;
    // The copies summed from the capture, or (magnified) the sum read from sumLayer, then
    // the folded layers. Null when the driver rejects the program.
    const cShader* sumProgram(bool magnified, const std::vector<cLayerLook>& folds);
    // The program for the folds, or without them when the driver rejects that one.
    const cShader* programFolding(bool magnified, std::vector<cLayerLook>& folds);
    // The copies summed into sumLayer, then magnified over the frame with the folds; false,
    // nothing drawn, without the buffer or the programs.
    bool drawMagnified(std::vector<cLayerLook>& folds);
    // One pass of a program over a quad of `size` times the frame, centred, reading `source`
    // from (0, vTop) at the quad's top-left corner to (1, vBottom), with the layers drawn right
    // after the blur laid over in the same pass instead of passes of their own.
    void drawPass(const cShader& program, const cTexture& source, float size, float vTop, float vBottom,
                  const std::vector<cLayerLook>& folds);
};
