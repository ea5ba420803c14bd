// SPDX-License-Identifier: MIT
#include "resources/screen_picture.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <GL/glew.h>

#include "resources/texture.h"

namespace {
// The fragment state that could colour the offscreen pass is set plainly while it draws; the
// caller's state applies later, when the copy is drawn in the picture's place.
void drawPlainly(const std::function<void()>& draw)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    for (int unit = 1; unit < units; ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (GLenum capability :
         {GL_FOG, GL_ALPHA_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_COLOR_SUM, GL_DITHER}) {
        glDisable(capability);
    }
    if (GLEW_ARB_fragment_program) glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    draw();
    glPopAttrib();
}

// Which tiles hold any texel with alpha above 0, read from the bound framebuffer. The pixels
// are read whole, as the framebuffer stores them: asking for alpha alone makes the driver
// convert every pixel.
void findVisibleTiles(cScreenPicture& copy, int width, int height)
{
    std::vector<unsigned char> rgba(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const int size = cScreenPicture::tileSize;
    copy.columns = (width + size - 1) / size;
    copy.rows = (height + size - 1) / size;
    copy.showsSomething.assign(static_cast<std::size_t>(copy.columns * copy.rows), false);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rgba.data() + 4 * static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int column = 0; column < copy.columns; ++column) {
            const std::size_t tile = static_cast<std::size_t>((y / size) * copy.columns + column);
            if (copy.showsSomething[tile]) continue;
            const int end = std::min(width, (column + 1) * size);
            for (int x = column * size; x < end; ++x) {
                if (row[4 * static_cast<std::size_t>(x) + 3] != 0) {
                    copy.showsSomething[tile] = true;
                    break;
                }
            }
        }
    }
}
}

const cScreenPicture* screenSizedPicture(const cTexture& picture, int width, int height,
                                         const std::function<void()>& draw)
{
    static std::map<std::tuple<GLuint, int, int>, cScreenPicture> copies;
    const auto key = std::make_tuple(picture.id, width, height);
    if (const auto found = copies.find(key); found != copies.end()) return &found->second;
    if (!GLEW_ARB_framebuffer_object || width <= 0 || height <= 0) return nullptr;

    cScreenPicture& result = copies[key];
    cTexture& copy = result.texture;
    copy.createTarget(width, height, GL_NEAREST);

    GLint previousFramebuffer = 0;
    GLint viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.id, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, width, height);
        drawPlainly(draw);
        findVisibleTiles(result, width, height);
    } else {
        glDeleteTextures(1, &copy.id);
        copy.id = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Only the texture is kept; the framebuffer was the way to fill it.
    glDeleteFramebuffers(1, &framebuffer);
    if (copy.id == 0) {
        copies.erase(key);
        return nullptr;
    }
    return &result;
}
