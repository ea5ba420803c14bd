// The window's GL context when SDL makes it through EGL rather than GLX, as on a Wayland
// session or when an X server's GLX does not answer: the program must still get its context.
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
