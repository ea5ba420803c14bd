// SPDX-License-Identifier: MIT
// Full-screen still pictures drawn from their copy filtered once at the viewport's size must
// look exactly as the picture drawn directly: orientation, filtering, blending and the state
// left by earlier drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <GL/glew.h>

#include "draw/overlay.h"
#include "resources/screen_picture.h"
#include "resources/texture.h"
#include "tests/support/gl_context.h"

namespace {
// Non-square, so it is minified trilinearly; every texel differs, and alpha runs 0..255 round
// a fully transparent hole off the centre, which covers whole tiles to skip.
cTexture& gradientPicture()
{
    static cTexture picture;
    if (picture.id == 0) {
        constexpr int width = 256, height = 64;
        auto* pixels = new unsigned char[width * height * 4];
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned char* texel = pixels + (y * width + x) * 4;
                texel[0] = static_cast<unsigned char>(x);
                texel[1] = static_cast<unsigned char>(y * 4);
                texel[2] = static_cast<unsigned char>((x * 7 + y * 13) & 255);
                const bool hole = x >= 32 && x < 192 && y >= 8 && y < 40;
                texel[3] = static_cast<unsigned char>(hole ? 0 : (x + y) & 255);
            }
        }
        picture.createFromPixels(width, height, 4, GL_RGBA, pixels);
    }
    return picture;
}

std::vector<std::uint8_t> drawOverGrey(cGlContext& gl, bool fromCopy, const cVector3& colour, float alpha,
                                       GLenum source, GLenum destination)
{
    glClearColor(0.3f, 0.4f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (fromCopy) {
        drawScreenPicture(gradientPicture(), colour, alpha, source, destination);
    } else {
        drawScreenQuad(&gradientPicture(), 0.0f, 0.0f, 1.0f, 1.0f, colour, alpha, source, destination);
    }
    return gl.readPixels();
}
}

TEST(ScreenPicture, LooksAsThePictureDrawnDirectly)
{
    cGlContext gl(200, 150);
    const struct {
        cVector3 colour;
        float alpha;
        GLenum source, destination;
    } cases[] = {
        {cVector3(1.0f, 1.0f, 1.0f), 1.0f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {cVector3(1.0f, 0.5f, 0.25f), 0.6f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {cVector3(1.0f, 1.0f, 1.0f), 0.3f, GL_SRC_ALPHA, GL_ONE},
        {cVector3(1.0f, 1.0f, 1.0f), 1.0f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " factors " << c.source << "," << c.destination);
        const auto direct = drawOverGrey(gl, false, c.colour, c.alpha, c.source, c.destination);
        // Twice: the first call fills the copy, the second draws from it as every later frame does.
        for (int call = 0; call < 2; ++call) {
            const auto copied = drawOverGrey(gl, true, c.colour, c.alpha, c.source, c.destination);
            ASSERT_EQ(copied.size(), direct.size());
            for (std::size_t i = 0; i < direct.size(); ++i) ASSERT_NEAR(copied[i], direct[i], 1) << "byte " << i;
        }
    }
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST(ScreenPicture, FogAndASmallerViewportApplyOnceAsToThePicture)
{
    cGlContext gl(200, 150);
    // A scene left fog on, and a blur's viewport is a square of its own.
    const float fogColour[4] = {0.9f, 0.1f, 0.1f, 1.0f};
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, -1.0f);
    glFogf(GL_FOG_END, 1.0f);
    glEnable(GL_FOG);
    glViewport(0, 0, 100, 100);
    const cVector3 white(1.0f, 1.0f, 1.0f);
    const auto direct = drawOverGrey(gl, false, white, 0.8f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto copied = drawOverGrey(gl, true, white, 0.8f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_FOG);
    for (std::size_t i = 0; i < direct.size(); ++i) ASSERT_NEAR(copied[i], direct[i], 1) << "byte " << i;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 100);
    EXPECT_EQ(viewport[3], 100);
}

TEST(ScreenPicture, MarksExactlyTheTilesWhereTheCopyShowsSomething)
{
    // Copies are kept per texture name and size, so this context's picture and sizes no other
    // test uses: two that cut the last column and row of tiles, and one that does not.
    cGlContext gl;
    cTexture& picture = gradientPicture();
    picture.id = 0;
    gradientPicture();
    long emptyTiles = 0;
    for (const auto& [width, height] : {std::pair{203, 150}, std::pair{256, 96}, std::pair{45, 70}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const cScreenPicture* copy = screenSizedPicture(picture, width, height, [&] {
            drawScreenQuad(&picture, 0.0f, 0.0f, 1.0f, 1.0f, cVector3(1.0f, 1.0f, 1.0f), 1.0f, 0, 0);
        });
        ASSERT_NE(copy, nullptr);
        std::vector<unsigned char> texels(4 * static_cast<std::size_t>(width * height));
        glBindTexture(GL_TEXTURE_2D, copy->texture.id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        const int size = cScreenPicture::tileSize;
        ASSERT_EQ(copy->columns, (width + size - 1) / size);
        ASSERT_EQ(copy->rows, (height + size - 1) / size);
        std::vector<bool> expected(static_cast<std::size_t>(copy->columns * copy->rows), false);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (texels[4 * static_cast<std::size_t>(y * width + x) + 3] != 0) {
                    expected[static_cast<std::size_t>((y / size) * copy->columns + x / size)] = true;
                }
            }
        }
        EXPECT_EQ(copy->showsSomething, expected);
        emptyTiles += std::count(expected.begin(), expected.end(), false);
    }
    // The picture's hole leaves whole tiles empty somewhere, so the maps are not all one value.
    EXPECT_GT(emptyTiles, 0);
}
