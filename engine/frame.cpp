// SPDX-License-Identifier: MIT
#include "engine/frame.h"

#include <algorithm>

#include <GL/glew.h>

#include <GL/glu.h>

bool parseAspect(const std::string& text, cAspect& aspect)
{
    if (text != "keep" && text != "fill") return false;
    aspect = text == "keep" ? cAspect::keep : cAspect::fill;
    return true;
}

void cFrame::placeIn(int newWindowWidth, int newWindowHeight)
{
    windowWidth = newWindowWidth;
    windowHeight = newWindowHeight;
    width = windowWidth;
    height = windowHeight;
    if (aspect == cAspect::keep) {
        // Whole pixels: the wider side loses the remainder, split evenly between the bars.
        // A sliver of a window still gets a pixel, so the projection's ratio stays finite.
        if (static_cast<long long>(windowWidth) * 3 > static_cast<long long>(windowHeight) * 4) {
            width = std::max(1, windowHeight * 4 / 3);
        } else {
            height = std::max(1, windowWidth * 3 / 4);
        }
    }
    x = (windowWidth - width) / 2;
    y = (windowHeight - height) / 2;
}

void cFrame::setWindowSize(int newWindowWidth, int newWindowHeight)
{
    placeIn(newWindowWidth, newWindowHeight);
    setProjection();
}

void cFrame::setProjection() const
{
    glViewport(x, y, width, height);
    // Clears and full-screen passes stay off the bars.
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 10000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void cFrame::clearBars() const
{
    if (coversWindow()) return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}
