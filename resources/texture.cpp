#include "resources/texture.h"

#include <algorithm>
#include <cstddef>
#include <GL/glu.h>

namespace {
std::size_t byteCount(int width, int height, GLenum format)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
           static_cast<std::size_t>(cTexture::bytesPerTexel(format));
}
}

int cTexture::bytesPerTexel(GLenum format)
{
    switch (format) {
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    default: return 1;
    }
}

// Copies own their pixels, so a copy never frees the original's array.
cTexture::cTexture(const cTexture& other)
    : width(other.width), height(other.height), components(other.components), format(other.format),
      id(other.id)
{
    if (other.pixels) {
        const std::size_t size = byteCount(width, height, format);
        pixels = new unsigned char[size];
        std::copy(other.pixels, other.pixels + size, pixels);
    }
}

cTexture& cTexture::operator=(const cTexture& other)
{
    if (this != &other) {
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
    if (newPixels != pixels) delete[] pixels;
    pixels = newPixels;
}

void cTexture::upload()
{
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // Square pictures are minified from level 0 only, the others trilinearly. Set after the
    // levels exist: a single-level filter during the upload makes the driver store each level
    // apart and gather them again on the first draw.
    const bool square = static_cast<float>(width) / static_cast<float>(height) == 1.0f;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, square ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
}

cTexture& cTexture::createEmpty(int newWidth, int newHeight, int newComponents, GLenum newFormat)
{
    setSize(newWidth, newHeight);
    setComponents(newComponents);
    setFormat(newFormat);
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

void cTexture::releasePixels()
{
    delete[] pixels;
    pixels = nullptr;
}

void cTexture::bind(int unit) const
{
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
}

void cTexture::copyFromFrameBuffer(int x, int y) const
{
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}
