// SPDX-License-Identifier: MIT
#pragma once
// Decodes PNG files into textures. Any PNG is accepted: palettes (with their transparency),
// low and 16-bit depths are converted by libpng to 8-bit grey, grey+alpha, RGB or RGBA; the key
// colour of a grey or RGB picture is ignored, so such a picture stays opaque.
#include <string>
#include <vector>

#include <GL/glew.h>

#include "resources/texture.h"

struct cDecodedPicture {
    int width = 0;
    int height = 0;
    int components = 0;
    GLenum format = 0;
    std::vector<unsigned char> pixels;  // top row first, rows packed tightly
    cMipLevels smallerLevels;           // made by whoever has the time; else the upload makes them
};

// Largest side accepted when no GL context tells the driver's own limit.
constexpr int defaultMaxPictureSide = 16384;

// Pure decoding, no GL: false with a reason (libpng's words, or why the file was refused).
bool decodePng(const std::string& path, int maxSide, cDecodedPicture& picture, std::string& error);

// The largest side the current GL context takes (GL thread only).
int maxPictureSide();

// Describes the texture as the picture and uploads it; the picture's pixels are used up and
// the texture keeps none: the GL holds the only copy.
void uploadPicture(cTexture* texture, cDecodedPicture& picture);

class cPngLoader {
public:
    // Fills and uploads the texture; on failure it stays empty (id 0) and one line on
    // standard error names the file and the reason.
    void load(cTexture* texture, const std::string& path) const;
};
