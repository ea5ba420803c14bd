// SPDX-License-Identifier: MIT
// The opening logo's black cover and the greetings band, read back from a real context with
// pictures made here: one colour per greetings line, a logo transparent on its left half.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <GL/glew.h>

#include "engine/demo.h"
#include "parts/clear_buffer.h"
#include "parts/greetings.h"
#include "parts/lit_tunnel.h"
#include "parts/logo.h"
#include "resources/texture.h"
#include "tests/support/draw_part.h"
#include "tests/support/gl_context.h"

namespace {
// The greetings picture is 13 strips of 16 rows, 208 rows in all, with strip k painted in
// lineColour(k).
constexpr int lineCount = 13;
constexpr int rowsPerLine = 16;

// Line k of the picture in its own colour; neighbouring lines differ strongly in blue.
std::uint32_t lineColour(int line)
{
    return rgba(static_cast<std::uint8_t>(line * 19), static_cast<std::uint8_t>(255 - line * 19),
                static_cast<std::uint8_t>(line % 2 * 255));
}

cTexture makePicture(int width, int height, std::uint32_t (*texel)(int x, int y))
{
    // The buffer holds four bytes per texel, row after row from y = 0.
    unsigned char* pixels = new unsigned char[width * height * 4];
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = texel(x, y);
            // Bytes are taken from the top of the value down. A value with red in its top byte and
            // alpha in its lowest lands as R, G, B, A, matching GL_RGBA.
            for (int c = 0; c < 4; ++c)
                pixels[(y * width + x) * 4 + c] = static_cast<unsigned char>(value >> (24 - 8 * c));
        }
    }
    cTexture texture;
    texture.createFromPixels(width, height, GL_RGBA, GL_RGBA, pixels);
    return texture;
}

bool near(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    for (int shift = 8; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 255);
        const int e = static_cast<int>((expected >> shift) & 255);
        if (std::abs(a - e) > tolerance) return false;
    }
    return true;
}

// Alpha sits in the lowest byte and is ignored, so only the colour must be zero.
bool black(std::uint32_t pixel) { return (pixel & 0xffffff00u) == 0; }

void clearToBlack()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Depth is cleared too, so an earlier draw's depth values cannot hide the next one.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

struct cGreetingsStage {
    // Declared first so that the GL context exists before the demo and the part are built and set
    // up.
    cGlContext gl{200, 200};
    cDemo demo;
    cGreetings greetings;

    cGreetingsStage()
    {
        demo.window = &gl.window;
        demo.frame = gl.frame;
        // A 4-texel-wide picture in which every 16-row strip is one greetings line.
        demo.assets.addTexture(
            "greetings.png", std::make_unique<cTexture>(makePicture(
                                 4, lineCount * rowsPerLine, [](int, int y) { return lineColour(y / rowsPerLine); })));
        // The first time given is the part's start, which the timing test reads back as
        // greetings.start.
        demo.addPart(&greetings, 145022.0f, 157000.0f, 5);
        greetings.setup();
    }
    std::uint32_t bandCentreAt(float time)
    {
        clearToBlack();
        drawAt(greetings, time);
        // Column 100, row 97 lies inside the band, rows 80 to 113 and columns 60 to 139 on this
        // 200 by 200 frame.
        return gl.pixel(gl.readPixels(), 100, 97);
    }
};
}

TEST(Greetings, ShowsLineOneForTheFirstSecondThenAdvancesEverySecond)
{
    cGreetingsStage stage;
    const struct {
        float offset;
        int line;
    } cases[] = {{0.0f, 1}, {999.0f, 1}, {1000.0f, 2}, {11500.0f, 12}};
    for (const auto& c : cases) {
        const std::uint32_t shown = stage.bandCentreAt(stage.greetings.start + c.offset);
        EXPECT_TRUE(near(shown, lineColour(c.line), 12)) << "start + " << c.offset << " shows " << std::hex << shown
                                                         << ", line " << c.line << " is " << lineColour(c.line);
    }
}

TEST(Greetings, BandSpansTheMiddleFortyPercentAcrossAndFortyToFiftySevenPercentDown)
{
    cGreetingsStage stage;
    clearToBlack();
    drawAt(stage.greetings, 150000.0f);
    const auto pixels = stage.gl.readPixels();
    // On 200 x 200 pixels the band covers rows 80..113 and columns 60..139.
    for (int y = 0; y < 200; ++y) {
        // The band's fractions on 200 rows: 40% of 200 is row 80, and 57% is 114, so the last
        // covered row is 113.
        const bool inside = y >= 80 && y <= 113;
        EXPECT_EQ(!black(stage.gl.pixel(pixels, 100, y)), inside) << "row " << y;
    }
    for (int x = 0; x < 200; ++x) {
        // 30% of 200 is column 60 and 70% is 140, so the middle forty percent ends at column 139.
        const bool inside = x >= 60 && x <= 139;
        EXPECT_EQ(!black(stage.gl.pixel(pixels, x, 97)), inside) << "column " << x;
    }
}

TEST(Greetings, WithoutItsPictureDrawsNothing)
{
    cGlContext gl(64, 64);
    cDemo demo;
    cGreetings greetings;
    // Nothing named greetings.png is registered and demo.window stays unset, so every pixel must
    // remain at the clear colour.
    demo.addPart(&greetings, 145022.0f, 157000.0f, 5);
    greetings.setup();
    clearToBlack();
    drawAt(greetings, 150000.0f);
    const auto pixels = gl.readPixels();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) ASSERT_TRUE(black(gl.pixel(pixels, x, y))) << x << "," << y;
    }
}

// The tunnel is registered from 0 here so the cover has a lit, textured scene to hide.
TEST(Logo, BlackCoverHidesEverythingBelowUntilItLifts)
{
    cGlContext gl(80, 60);
    cDemo demo;
    demo.window = &gl.window;
    demo.frame = gl.frame;
    // A fixed seed makes the logo's flicker the same on every run.
    demo.setFixedSeed(1234);
    demo.assets.addTexture("logo.png", std::make_unique<cTexture>(makePicture(64, 64, [](int x, int) {
                               return x < 32 ? rgba(0, 0, 0, 0) : rgba(255, 255, 255);
                           })));
    demo.assets.addTexture("acidtunnel.png",
                           std::make_unique<cTexture>(makePicture(8, 8, [](int, int) { return rgba(0, 255, 0); })));
    // The clear is red, so a red pixel in the checked area would mean the black cover let the
    // scene through.
    cClearBuffer clear(cVector4(1.0f, 0.0f, 0.0f, 1.0f));
    cLogo logo;
    cLitTunnel tunnel;
    demo.addPart(&clear, 0.0f, 162000.0f, 0);
    demo.addPart(&logo, 0.0f, 12850.0f, 3);
    demo.addPart(&tunnel, 0.0f, 35550.0f, 1);
    // Each part is set up only after all three are registered.
    for (cPart* part : demo.parts) part->setup();

    demo.renderFrame(5000.0f);
    auto pixels = gl.readPixels();
    // Column 60 lies under the logo's white half, so this is the flicker shade at 5000 ms.
    const std::uint32_t logoShade = gl.pixel(pixels, 60, 30);
    EXPECT_FALSE(black(logoShade)) << "the logo flickers at 0.2 or more";
    // Columns 2..37 lie under the logo's transparent half, 42..77 under its white half; the
    // columns between are where the texture filter mixes the halves (and wraps at the edges).
    for (int y = 0; y < 60; ++y) {
        for (int x = 2; x < 78; ++x) {
            if (x >= 38 && x < 42) continue;
            // Under the transparent half only the black cover shows, exactly black. Under the
            // white half every pixel equals the one flicker shade.
            ASSERT_EQ(gl.pixel(pixels, x, y), x < 38 ? rgba(0, 0, 0) : logoShade) << x << "," << y;
        }
    }

    // After both have faded the green tube shows: the cover above would have caught it.
    demo.renderFrame(12500.0f);
    pixels = gl.readPixels();
    int tube = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            const std::uint32_t pixel = gl.pixel(pixels, x, y);
            // Counts pixels with no red and some green: the green tube, not the red clear.
            tube += (pixel >> 24) == 0 && ((pixel >> 16) & 255) > 0;
        }
    }
    // More than half of the 4800 pixels, above 2400, must be tube.
    EXPECT_GT(tube, 80 * 60 / 2);
}

TEST(Logo, FlickerKeysComeFromTheReseededSourceEveryTenthOfASecond)
{
    // Logos 0 and 1 get the same seed and must agree; logo 2 gets another seed and must differ
    // somewhere.
    const std::uint32_t seeds[] = {99, 99, 7};
    cLogo logos[3];
    cDemo demo;
    for (int k = 0; k < 3; ++k) {
        // Reseeding immediately before each setup gives each logo its own fresh start of the
        // sequence.
        demo.setFixedSeed(seeds[k]);
        demo.addPart(&logos[k], 0.0f, 12850.0f, 3);
        logos[k].setup();
    }
    ASSERT_EQ(logos[0].logoCurve.keyCount(), 112);
    bool otherSeedDiffers = false;
    // Samples every 100 ms from 0 to 11000 inclusive, 111 times. Sums of 100.0f stay exact in this
    // range.
    for (float time = 0.0f; time <= 11000.0f; time += 100.0f) {
        const float y = logos[0].logoCurve.getValue(time);
        EXPECT_GE(y, 0.2f) << time;
        // The upper bound carries 1e-6 of float slack.
        EXPECT_LE(y, 1.0325f + 1e-6f) << time;
        EXPECT_EQ(logos[1].logoCurve.getValue(time), y) << time;
        otherSeedDiffers |= logos[2].logoCurve.getValue(time) != y;
    }
    EXPECT_TRUE(otherSeedDiffers);
    // By 12085 the logo is gone. The black cover is still full at 11085 and half lifted 500 ms
    // later.
    EXPECT_EQ(logos[0].logoCurve.getValue(12085.0f), 0.0f);
    EXPECT_EQ(logos[0].blackCurve.getValue(11085.0f), 1.0f);
    EXPECT_FLOAT_EQ(logos[0].blackCurve.getValue(11585.0f), 0.5f);
}
