// SPDX-License-Identifier: MIT
#include "tests/support/gl_context.h"

#include <stdexcept>

#include <GL/glew.h>

cGlContext::cGlContext(int width, int height)
{
    // Throws when no window can be made, so a test without a display fails as soon as the context
    // is built.
    if (!window.create("Kestrune test", width, height, false, 0)) {
        throw std::runtime_error("no GL context (is the test running under Xvfb?)");
    }
    frame.aspect = cAspect::fill;
    frame.setWindowSize(width, height);
    // Reads come from the back buffer, where drawing lands before any swap.
    glReadBuffer(GL_BACK);
}

cGlContext::~cGlContext() { window.destroy(); }

std::vector<std::uint8_t> cGlContext::readPixels() const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(window.width) * window.height * 4);
    // Rows are read with no padding, so width × height × 4 bytes hold the whole picture exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, window.width, window.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::uint32_t cGlContext::pixel(const std::vector<std::uint8_t>& pixels, int x, int y) const
{
    // Rows are stored bottom first, so y is flipped. In a 64 × 64 picture, (0, 0) reads row 63 at
    // offset 63 × 64 × 4 = 16128.
    const std::size_t offset = (static_cast<std::size_t>(window.height - 1 - y) * window.width + x) * 4;
    return rgba(pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]);
}

// The default initialisers copy GLEW's current flag and entry points when cSaved is made, which
// the constructor does before clearing them.
struct cWithoutBufferObjects::cSaved {
    GLboolean extension = __GLEW_ARB_vertex_buffer_object;
    PFNGLGENBUFFERSARBPROC gen = __glewGenBuffersARB;
    PFNGLBINDBUFFERARBPROC bind = __glewBindBufferARB;
    PFNGLBUFFERDATAARBPROC data = __glewBufferDataARB;
    PFNGLBUFFERSUBDATAARBPROC subData = __glewBufferSubDataARB;
    PFNGLDELETEBUFFERSARBPROC remove = __glewDeleteBuffersARB;
};

cWithoutBufferObjects::cWithoutBufferObjects() : saved(std::make_unique<cSaved>())
{
    __GLEW_ARB_vertex_buffer_object = GL_FALSE;
    __glewGenBuffersARB = nullptr;
    __glewBindBufferARB = nullptr;
    __glewBufferDataARB = nullptr;
    __glewBufferSubDataARB = nullptr;
    __glewDeleteBuffersARB = nullptr;
}

// Puts back exactly what the constructor saved, so buffer objects work again after the scope ends.
cWithoutBufferObjects::~cWithoutBufferObjects()
{
    __GLEW_ARB_vertex_buffer_object = saved->extension;
    __glewGenBuffersARB = saved->gen;
    __glewBindBufferARB = saved->bind;
    __glewBufferDataARB = saved->data;
    __glewBufferSubDataARB = saved->subData;
    __glewDeleteBuffersARB = saved->remove;
}
