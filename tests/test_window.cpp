// SPDX-License-Identifier: MIT
// The window's GL context when SDL makes it through EGL rather than GLX, as its Wayland driver
// does and as it now and then does on X11: the program must still get its context.
#include <gtest/gtest.h>

#include <cstdlib>

#include <GL/glew.h>

#include "tests/support/gl_context.h"

TEST(Window, AContextMadeThroughEglLoadsTheEntryPointsAndDraws)
{
    // Read when SDL loads its GL library, which the context below does first in this process.
    setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 1);
    cGlContext context(8, 8);
    EXPECT_NE(glGenBuffersARB, nullptr);
    EXPECT_NE(glActiveTextureARB, nullptr);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(context.pixel(context.readPixels(), 4, 4), rgba(0, 255, 0));
}
