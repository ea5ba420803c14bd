// SPDX-License-Identifier: MIT
#pragma once
// A 2D OpenGL texture with its description, and its pixels until they are released (pictures
// from the asset folder release them once uploaded). Textures are created here and only here:
// the demo's assets own every picture loaded from the asset folder, and parts own the capture
// target, pattern and drawing buffers they build. No GL texture is deleted before exit.
#include <vector>

#include <GL/glew.h>

// Mip levels 1, 2, ... of a picture, each tightly packed.
using cMipLevels = std::vector<std::vector<unsigned char>>;

class cTexture {
public:
    int width = 0;
    int height = 0;
    int components = 0;  // internal format handed to the mip-map builder
    GLenum format = 0;
    GLuint id = 0;
    unsigned char* pixels = nullptr;

    cTexture() = default;
    cTexture(const cTexture& other);
    cTexture& operator=(const cTexture& other);
    ~cTexture();

    void setSize(int newWidth, int newHeight)
    {
        width = newWidth;
        height = newHeight;
    }
    void setComponents(int newComponents) { components = newComponents; }
    void setFormat(GLenum newFormat) { format = newFormat; }
    // Takes ownership of an array allocated with new[].
    void setPixels(unsigned char* newPixels);
    void upload();
    // The same with the smaller levels made beforehand (by smallerLevels, on any thread).
    void upload(const cMipLevels& levels);
    cTexture& createEmpty(int newWidth, int newHeight, int newComponents, GLenum newFormat);
    cTexture& createFromPixels(int newWidth, int newHeight, int newComponents, GLenum newFormat,
                               unsigned char* newPixels);
    // An RGBA picture of this size with no pixels yet, to be drawn into through a framebuffer:
    // magnified and minified by `filter`, clamped at its edges; keeps its name when it has one.
    void createTarget(int newWidth, int newHeight, GLint filter);
    void releasePixels();
    // Whether the GL holds the picture: false for one that never got pixels.
    bool valid() const { return id != 0; }
    // A texture that never got pixels binds name 0, so drawing with it is untextured.
    void bind(int unit) const;
    // Fills the texture from the framebuffer's pixels with their lower-left corner at (x, y).
    void copyFromFrameBuffer(int x, int y) const;

    // Bytes per texel of a pixel format (1 to 4).
    static int bytesPerTexel(GLenum format);
    // The levels below a picture whose sides are powers of two, down to 1 x 1, each halved
    // from the one above with the rounding of the GLU library's mip-map builder, so they are
    // the bytes it would make. Empty for other sides, which the upload leaves to GLU.
    static cMipLevels smallerLevels(const unsigned char* pixels, int width, int height, GLenum format);
};
