// SPDX-License-Identifier: MIT
// The credits: the caption shown at each third of the part.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <GL/glew.h>

#include "engine/demo.h"
#include "parts/credits_cloud.h"
#include "resources/texture.h"
#include "tests/support/draw_part.h"
#include "tests/support/gl_context.h"

namespace {
class Credits : public testing::Test {
protected:
    cGlContext context{64, 64};
    cDemo demo;
    cTexture* captions[3] = {};
    cCreditsCloud part;

    void SetUp() override
    {
        const char* names[3] = {"_code.png", "_gfx.png", "_mzx.png"};
        for (int i = 0; i < 3; ++i) {
            auto* texel = new unsigned char[4]{0, 0, 0, 255};
            texel[i] = 255;
            captions[i] = demo.assets.addTexture(names[i], std::make_unique<cTexture>());
            captions[i]->createFromPixels(1, 1, 4, GL_RGBA, texel);
        }
        demo.addPart(&part, 1000.0f, 4000.0f, 1);
        part.setup();
    }
};
}  // namespace

TEST_F(Credits, CaptionChangesAtEachThirdAndShowsTheLastOnTheBorders)
{
    const struct { float time; int caption; } cases[] = {
        {1000, 2}, {1001, 0}, {1999, 0}, {2000, 2}, {2001, 1}, {2999, 1}, {3000, 2}, {3999, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(part.caption(c.time - part.start), captions[c.caption]) << c.time;

    const struct { float time; std::uint32_t centre; } frames[] = {
        {1500, rgba(255, 0, 0)}, {2500, rgba(0, 255, 0)}, {2000, rgba(0, 0, 255)},
    };
    for (const auto& f : frames) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawAt(part, f.time);
        const auto pixels = context.readPixels();
        EXPECT_EQ(context.pixel(pixels, 32, 32), f.centre) << f.time;
    }
}
