// SPDX-License-Identifier: MIT
// The closing fountain: its fade follows the registered end, its sprites start in the middle.
#include <gtest/gtest.h>

#include <cstdint>

#include <GL/glew.h>

#include "draw/reduced_layer.h"
#include "engine/demo.h"
#include "parts/particle_fountain.h"
#include "tests/support/draw_part.h"
#include "tests/support/gl_context.h"

TEST(ClosingFountain, FadeFollowsTheRegisteredEnd)
{
    cGlContext context(32, 32);
    cDemo demo;
    cParticleFountain part;
    demo.addPart(&part, 142022.0f, 165000.0f, 1);
    part.setup();
    const struct {
        float time, opacity;
    } cases[] = {
        {150000, 0}, {157000, 0}, {160000, 0.5f}, {162000, 5.0f / 6.0f}, {164000, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(part.fadeCurve.getValue(c.time - part.start), c.opacity, 1e-5f) << c.time;

    // Without "particle.png" the first sprite is an untextured red square in the middle, a few
    // pixels wide here: drawn at full size, as in the smaller buffer it would be under one.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cReducedLayer::allowed = false;
    drawAt(part, 142022.0f);
    cReducedLayer::allowed = true;
    const auto pixels = context.readPixels();
    const std::uint32_t centre = context.pixel(pixels, 16, 16);
    EXPECT_NEAR(int(centre >> 24), 178, 1);  // alpha 0.7 over black
    EXPECT_EQ(centre & 0x00FFFF00u, 0u);
    EXPECT_EQ(context.pixel(pixels, 0, 0), rgba(0, 0, 0));
}
