// SPDX-License-Identifier: MIT
#include "resources/texture.h"

#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
// The product is taken in size_t so large sides cannot overflow int: 1024 x 512 in GL_RGB is 1024
// * 512 * 3 = 1,572,864 bytes.
std::size_t byteCount(int width, int height, GLenum format)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
           static_cast<std::size_t>(cTexture::bytesPerTexel(format));
}

// A power of two has a single set bit, so clearing its lowest set bit leaves zero: 8 & 7 = 0, but
// 6 & 5 = 4. Zero and negative sides are refused before the test.
bool isPowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

// A level half the size of the one given (a side of 1 stays 1). Two-dimensional levels take
// the rounded mean of each 2 x 2 block, a single row or column the mean of each pair rounded
// down: what the GLU library does.
std::vector<unsigned char> halved(const unsigned char* pixels, int width, int height, int texelBytes)
{
    const std::size_t texel = static_cast<std::size_t>(texelBytes);
    const int newWidth = std::max(width / 2, 1);
    const int newHeight = std::max(height / 2, 1);
    std::vector<unsigned char> level(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * texel);
    unsigned char* out = level.data();
    if (width == 1 || height == 1) {
        // Both neighbours of a pair follow each other in memory, across a row or down a column.
        for (std::size_t i = 0; i < level.size(); ++i) {
            // Output byte i is component i % texel of texel i / texel, whose pair starts at source
            // texel 2 * (i / texel). For RGB with i = 4 that is texel 1, component 1, so first = 2
            // * 3 + 1 = 7 and its partner is byte 10.
            const std::size_t first = (i / texel) * 2 * texel + i % texel;
            // Integer division rounds down: (200 + 201) / 2 = 200.
            out[i] = static_cast<unsigned char>((pixels[first] + pixels[first + texel]) / 2);
        }
        return level;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * texel;
    for (int y = 0; y < newHeight; ++y) {
        // Output row y reads source rows 2y and 2y + 1, which sit one rowBytes apart.
        const unsigned char* top = pixels + 2 * static_cast<std::size_t>(y) * rowBytes;
        const unsigned char* bottom = top + rowBytes;
        for (int x = 0; x < newWidth; ++x) {
            for (std::size_t k = 0; k < texel; ++k) {
                // The + 2 makes the division round to nearest: 1 + 2 + 2 + 2 = 7 gives (7 + 2) / 4
                // = 2, not 1.
                const std::size_t left = 2 * static_cast<std::size_t>(x) * texel + k;
                *out++ = static_cast<unsigned char>(
                    (top[left] + top[left + texel] + bottom[left] + bottom[left + texel] + 2) / 4);
            }
        }
    }
    return level;
}
}

cMipLevels cTexture::smallerLevels(const unsigned char* pixels, int width, int height, GLenum format)
{
    cMipLevels levels;
    // Null pixels or sides that are not powers of two give no levels. For such sides upload then
    // hands the work to GLU.
    if (!pixels || !isPowerOfTwo(width) || !isPowerOfTwo(height)) return levels;
    const int texelBytes = bytesPerTexel(format);
    const unsigned char* above = pixels;
    // Each level is halved from the one made just before it, down to 1 x 1. An 8 x 2 picture gives
    // 4 x 1, 2 x 1 and 1 x 1: three levels, the count upload expects.
    while (width > 1 || height > 1) {
        levels.push_back(halved(above, width, height, texelBytes));
        above = levels.back().data();
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return levels;
}

int cTexture::bytesPerTexel(GLenum format)
{
    switch (format) {
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    // Any format not listed counts as one byte per texel.
    default: return 1;
    }
}

// Copies own their pixels, so a copy never frees the original's array.
cTexture::cTexture(const cTexture& other)
    : width(other.width), height(other.height), components(other.components), format(other.format), id(other.id)
{
    // A texture without pixels copies none. The array size comes from the copied width, height and
    // format, so these must describe the source array.
    if (other.pixels) {
        const std::size_t size = byteCount(width, height, format);
        pixels = new unsigned char[size];
        std::copy(other.pixels, other.pixels + size, pixels);
    }
}

cTexture& cTexture::operator=(const cTexture& other)
{
    if (this != &other) {
        // The copy is made before anything is swapped, so a failed allocation leaves this texture
        // as it was. The old pixels end up in `copy` and are freed when it goes out of scope.
        cTexture copy(other);
        std::swap(width, copy.width);
        std::swap(height, copy.height);
        std::swap(components, copy.components);
        std::swap(format, copy.format);
        std::swap(id, copy.id);
        std::swap(pixels, copy.pixels);
    }
    return *this;
}

cTexture::~cTexture() { delete[] pixels; }

void cTexture::setPixels(unsigned char* newPixels)
{
    // Passing the array already held must not free it; that would leave `pixels` pointing at freed
    // memory.
    if (newPixels != pixels) delete[] pixels;
    pixels = newPixels;
}

void cTexture::upload() { upload(smallerLevels(pixels, width, height, format)); }

void cTexture::upload(const cMipLevels& levels)
{
    // Without pixels nothing reaches the GL and id keeps its value.
    if (!pixels) return;
    glEnable(GL_TEXTURE_2D);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are packed tightly; with the default alignment of 4 odd row lengths would skew.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The old alignment is read first and restored after the levels are sent, so the caller's
    // setting survives.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (isPowerOfTwo(width) && isPowerOfTwo(height)) {
        // Levels made for another picture would leave the chain incomplete.
        const std::size_t expected = static_cast<std::size_t>(std::log2(std::max(width, height)));
        // A different count means the levels were not made for this picture. They are rebuilt from
        // the pixels through a second call.
        if (levels.size() != expected) return upload(smallerLevels(pixels, width, height, format));
        glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
        int levelWidth = width;
        int levelHeight = height;
        // Entry `level` of the list is GL level level + 1. Each side is halved before it is sent
        // and never drops below 1.
        for (std::size_t level = 0; level < levels.size(); ++level) {
            levelWidth = std::max(levelWidth / 2, 1);
            levelHeight = std::max(levelHeight / 2, 1);
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level + 1), components, levelWidth, levelHeight, 0, format,
                         GL_UNSIGNED_BYTE, levels[level].data());
        }
    } else {
        // For other sides GLU builds the whole chain itself from level 0.
        gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, pixels);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // Square pictures are minified from level 0 only, the others trilinearly. Set after the
    // levels exist: a single-level filter during the upload makes the driver store each level
    // apart and gather them again on the first draw.
    const bool square = static_cast<float>(width) / static_cast<float>(height) == 1.0f;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, square ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
}

void cTexture::createTarget(int newWidth, int newHeight, GLint filter)
{
    setSize(newWidth, newHeight);
    setFormat(GL_RGBA);
    // A second call keeps the texture's name and only replaces its storage and parameters. Pixels
    // and components are left untouched.
    if (id == 0) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data reserves storage with undefined contents, to be filled by drawing through a
    // framebuffer.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, newWidth, newHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

cTexture& cTexture::createEmpty(int newWidth, int newHeight, int newComponents, GLenum newFormat)
{
    setSize(newWidth, newHeight);
    setComponents(newComponents);
    setFormat(newFormat);
    // The () value-initialises the array, so an empty texture uploads as all zero bytes.
    setPixels(new unsigned char[byteCount(newWidth, newHeight, newFormat)]());
    upload();
    return *this;
}

cTexture& cTexture::createFromPixels(int newWidth, int newHeight, int newComponents, GLenum newFormat,
                                     unsigned char* newPixels)
{
    setSize(newWidth, newHeight);
    setComponents(newComponents);
    setFormat(newFormat);
    setPixels(newPixels);
    upload();
    return *this;
}

// Only the client copy goes. The GL keeps its texture, so id and valid() are unchanged.
void cTexture::releasePixels()
{
    delete[] pixels;
    pixels = nullptr;
}

void cTexture::bind(int unit) const
{
    // The chosen unit stays active afterwards.
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
}

void cTexture::copyFromFrameBuffer(int x, int y) const
{
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
    // The texture must already have level-0 storage of width x height; only that rectangle is
    // replaced.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}
