// SPDX-License-Identifier: MIT
#include "engine/main_demo.h"

#include <GL/glew.h>

#include "engine/platform.h"
#include "math/random.h"

cMainDemo::cMainDemo(std::optional<std::uint32_t> seed)
{
    if (seed) setFixedSeed(*seed);
    // Seeding before the keys are made lets a fixed seed repeat the same line.
    reseedRandom();
    // Float accumulation makes the eleventh step 1.0000001, so exactly ten keys are made.
    for (float t = 0.0f; t <= 1.0f; t += 0.1f) {
        const int r = randomNext() % 1000;
        // r runs 0 to 999, so y runs from -0.125 to 0.12475; r = 500 gives 0.
        const float y = static_cast<float>(r / 4000.0 - 0.125);
        // Across the ten keys x runs from -0.5 to about 0.4.
        const float x = t - 0.5f;
        loadingCurve.addKey(cCurveKey(t, cVector3(x, y, 0.0f)));
    }
    for (float u = 0.0f; u < 0.9f; u += 0.001f) loadingPoints.push_back(loadingCurve.getValue(u));
}

void cMainDemo::showProgress(float fraction)
{
    const auto now = std::chrono::steady_clock::now();
    constexpr std::chrono::microseconds refresh(1000000 / 60);
    // Within 1/60 second (16666 microseconds) of the last drawn frame, a call is skipped unless it
    // reports completion.
    if (fraction < 1.0f && lastProgressFrame && now - *lastProgressFrame < refresh) return;
    lastProgressFrame = now;
    // The scissor from setProjection keeps the next clear inside the picture, so the bars are
    // cleared separately.
    frame.clearBars();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // The window's perspective is kept: the line lies on the near plane, stretched and shifted.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.06f, 0.0f, -1.0f);
    glScalef(1.22f, 1.0f, 1.0f);
    glLineWidth(3.0f);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINE_STRIP);
    bool white = false;
    float u = 0.0f;
    for (const cVector3& point : loadingPoints) {
        // From the first point whose u passes the fraction the line is white: at 0.3 about the
        // first 300 points stay red.
        if (!white && fraction < u) {
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            white = true;
        }
        glVertex3fv(&point.x);
        // Steps with the samples, so u matches each point's curve parameter.
        u += 0.001f;
    }
    glEnd();
    glFlush();
    // Without a window, nothing is presented.
    if (window) window->swapBuffers();
}
