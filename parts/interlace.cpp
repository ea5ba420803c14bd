// SPDX-License-Identifier: MIT
#include "parts/interlace.h"

#include <GL/glew.h>

#include "draw/overlay.h"
#include "engine/demo.h"

void cInterlace::setup()
{
    // One opaque texel over one transparent one; repeated every four window rows.
    unsigned char* pattern = new unsigned char[2]{255, 0};
    texture.createFromPixels(1, 2, GL_ALPHA, GL_ALPHA, pattern);
    texture.releasePixels();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

float cInterlace::patternTop(float time) const { return time * 0.01f; }

float cInterlace::patternBottom(float time) const
{
    // The quad spans a quarter of the frame's height in v, so each period of the two-texel pattern
    // covers four window rows: a 480-row frame shows 120 periods.
    return patternTop(time) + static_cast<float>(owner->frame.height) * 0.25f;
}

bool cInterlace::look(const cFrameInput& input, cLayerLook& result)
{
    // Hands over the same texture, alpha and v range that draw uses, and says yes on every frame.
    result = {cLayerLook::cKind::shade, &texture, alpha, patternTop(input.time), patternBottom(input.time)};
    return true;
}

void cInterlace::draw(const cFrameInput& input)
{
    // Black at the part's alpha, while the texture's alpha picks which rows darken.
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    beginScreenSpace();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    texture.bind(0);
    const float vTop = patternTop(input.time);
    const float vBottom = patternBottom(input.time);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, vBottom);
    glVertex2f(0.0f, 1.0f);
    glTexCoord2f(0.0f, vTop);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, vTop);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(1.0f, vBottom);
    glVertex2f(1.0f, 1.0f);
    glEnd();
    endScreenSpace();
}
