// SPDX-License-Identifier: MIT
#include "parts/greetings.h"

#include <cmath>

#include <GL/glew.h>

#include "draw/overlay.h"
#include "engine/demo.h"
#include "resources/texture.h"

namespace {
// The picture holds 13 lines stacked down its height.
constexpr float lineCount = 13.0f;
constexpr float bandLeft = 0.3f;
constexpr float bandRight = 0.7f;
constexpr float bandTop = 0.4f;
constexpr float bandBottom = 0.57f;
}

void cGreetings::setup() { texture = owner->assets.findTexture("greetings.png"); }

// Without its picture the band would be a white bar, so nothing is drawn.
void cGreetings::draw(const cFrameInput& input)
{
    if (!texture) return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    beginScreenSpace();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    texture->bind(0);
    // The first second shows line 1, not line 0.
    const float line = std::floor(input.partTime * 0.001f) + 1.0f;
    const float vTop = line / lineCount;
    const float vBottom = (line + 1.0f) / lineCount;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, vBottom);
    glVertex2f(bandLeft, bandBottom);
    glTexCoord2f(0.0f, vTop);
    glVertex2f(bandLeft, bandTop);
    glTexCoord2f(1.0f, vTop);
    glVertex2f(bandRight, bandTop);
    glTexCoord2f(1.0f, vBottom);
    glVertex2f(bandRight, bandBottom);
    glEnd();
    endScreenSpace();
}
