// SPDX-License-Identifier: MIT
#include "parts/credits_cloud.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

#include <GL/glu.h>

#include "draw/overlay.h"
#include "engine/demo.h"

namespace {
const cVector3 cameraPosition(1.0f, 0.0f, -1.0f);
// Slow white sprites fading out, born in a small box and pushed away from the origin.
const cEmitterDescription cloud = {
    1000,
    {0.01f, 0.01f, 0.01f},
    {0.1f, 0.1f, 0.1f},
    nullptr,
    {1.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 1.0f, 0.0f},
    0.0f,
    3000.0f,
    3600.0f,
    0.2f,
    0.2f,
    10,
};
constexpr float captionWidth = 0.3f;
constexpr float captionHeight = 0.17f;
}

cCreditsCloud::cCreditsCloud()
    : cPart(cGlState::sprites()), repeller(cVector3(0.0f, 0.0f, 0.0f), -0.009f), emitter(cloud)
{
}

void cCreditsCloud::setup()
{
    captionTextures[0] = owner->assets.findTexture("_code.png");
    captionTextures[2] = owner->assets.findTexture("_mzx.png");
    captionTextures[1] = owner->assets.findTexture("_gfx.png");
    emitter.texture = owner->assets.findTexture("particle.png");
    particles.addGravity(&repeller);
    particles.addEmitter(&emitter);
}

const cTexture* cCreditsCloud::caption(float partTime) const
{
    // Each third holds its first instant: the player's clock counts whole milliseconds, so a
    // frame can land exactly on a third.
    const float third = 3.0f * partTime / (end - start);
    return captionTextures[std::clamp(static_cast<int>(std::floor(third)), 0, 2)];
}

void cCreditsCloud::draw(const cFrameInput& input)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPointSize(2.0f);
    // The camera stands still for the whole part.
    gluLookAt(cameraPosition.x, cameraPosition.y, cameraPosition.z, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0);
    // The sprites are soft blobs: at half the frame's size they look the same for a quarter of the fill.
    cloudLayer.drawSoft(2, [&] { particles.draw(input.partTime); });
    drawScreenQuadCentered(caption(input.partTime), 0.5f, 0.5f, captionWidth, captionHeight, cVector3(1.0f, 1.0f, 1.0f),
                           1.0f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
