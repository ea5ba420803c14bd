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

    cLayerBitmap(const std::string& fileName, GLenum srcBlend, GLenum dstBlend)
        : fileName(fileName), srcBlend(srcBlend), dstBlend(dstBlend)
    {
    }
    void draw(const cFrameInput& input) override;
    // Only a picture blended by its alpha can be laid over, and only where it has a copy at
    // the frame's size.
    bool look(const cFrameInput& input, cLayerLook& result) override;
    void setup() override;
};
