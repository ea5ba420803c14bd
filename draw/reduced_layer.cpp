// SPDX-License-Identifier: MIT
#include "draw/reduced_layer.h"

#include "draw/overlay.h"

// Shared by every layer; when false, begin fails and drawSoft draws straight into the frame.
bool cReducedLayer::allowed = true;

bool cReducedLayer::begin(int width, int height)
{
    if (!allowed || !GLEW_ARB_framebuffer_object || width <= 0 || height <= 0) return false;
    // The target is remade only when the size changes; the framebuffer name is made once and
    // reused.
    if (texture.id == 0 || texture.width != width || texture.height != height) {
        texture.createTarget(width, height, GL_LINEAR);
        if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
    }
    // The binding in use is kept for end and for the failure path below.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
        return false;
    }
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    // Clearing to transparent black leaves alpha only where the draw covers; the caller's clear
    // colour is put back after.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    return true;
}

void cReducedLayer::end()
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
}

void cReducedLayer::drawSoft(int divisor, const std::function<void()>& draw)
{
    // A 1366 x 768 frame at divisor 4 gives a 342 x 192 layer: the division rounds up so the layer
    // covers the frame.
    GLint frame[4] = {};
    glGetIntegerv(GL_VIEWPORT, frame);
    // Without blending the alpha apart from the colours, the buffer's alpha would be wrong.
    if (!GLEW_VERSION_1_4 || !begin((frame[2] + divisor - 1) / divisor, (frame[3] + divisor - 1) / divisor)) {
        draw();
        return;
    }
    draw();
    end();
    // Composited after end, so it lands in the frame's own buffer and viewport.
    composite();
}

void cReducedLayer::composite() const
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    beginScreenSpace();
    glEnable(GL_BLEND);
    // The layer's colours were already scaled by their alpha as they were blended in, so they are
    // added unscaled and the frame is kept by one minus the gathered cover.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    texture.bind(0);
    // Overlay space runs y down; the buffer's row 0 is its bottom.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glEnd();
    endScreenSpace();
}
