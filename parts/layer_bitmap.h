// SPDX-License-Identifier: MIT
#pragma once
// One full-screen picture over the frame, blended with the given factors (its own alpha).
#include <string>

#include <GL/glew.h>

#include "engine/part.h"

class cTexture;

class cLayerBitmap : public cPart {
public:
    cTexture* texture = nullptr;
    std::string fileName;
    GLenum srcBlend;
    GLenum dstBlend;
    // Set when a layer below has already laid the picture over this frame; the next draw only
    // clears it.
    bool folded = false;

    cLayerBitmap(const std::string& fileName, GLenum srcBlend, GLenum dstBlend)
        : fileName(fileName), srcBlend(srcBlend), dstBlend(dstBlend) {}
    void draw(const cFrameInput& input) override;
    void setup() override;
};
