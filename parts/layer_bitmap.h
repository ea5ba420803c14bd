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
        : fileName(fileName), srcBlend(srcBlend), dstBlend(dstBlend) {}
    void prepare() override {}
    void draw(float time) override;
    void setup() override;
};
