#pragma once
// A 2D OpenGL texture with its description and CPU copy. Textures are created here and
// only here: the registry owns every picture loaded from the asset folder, and parts own
// the capture target and pattern they build. No GL texture is deleted before exit.
#include <GL/glew.h>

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

    void setSize(int newWidth, int newHeight) { width = newWidth; height = newHeight; }
    void setComponents(int newComponents) { components = newComponents; }
    void setFormat(GLenum newFormat) { format = newFormat; }
    // Takes ownership of an array allocated with new[].
    void setPixels(unsigned char* newPixels);
    void upload();
    cTexture& createEmpty(int newWidth, int newHeight, int newComponents, GLenum newFormat);
    cTexture& createFromPixels(int newWidth, int newHeight, int newComponents, GLenum newFormat,
                               unsigned char* newPixels);
    void releasePixels();
    // A texture that never got pixels binds name 0, so drawing with it is untextured.
    void bind(int unit) const;
    // Fills the texture from the framebuffer's pixels with their lower-left corner at (x, y).
    void copyFromFrameBuffer(int x, int y) const;

    // Bytes per texel of a pixel format (1 to 4).
    static int bytesPerTexel(GLenum format);
};
