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
const cVector3 repellerPosition(0.0f, 0.0f, 0.0f);
constexpr float repellerStrength = -0.009f;
constexpr int particleCount = 1000;
const cVector3 spawnCentre(0.01f, 0.01f, 0.01f);
const cVector3 spawnExtent(0.1f, 0.1f, 0.1f);
const cVector4 startColour(1.0f, 1.0f, 1.0f, 1.0f);
const cVector4 endColour(1.0f, 1.0f, 1.0f, 0.0f);
constexpr float life = 3000.0f;
constexpr float lifeVariance = 3600.0f;
constexpr float spriteSize = 0.2f;
constexpr int rate = 10;
constexpr float captionWidth = 0.3f;
constexpr float captionHeight = 0.17f;
}

cCreditsCloud::cCreditsCloud() : cPart(cGlState::sprites()) {}

void cCreditsCloud::setup()
{
    captionTextures[0] = owner->findTexture("_code.png");
    captionTextures[2] = owner->findTexture("_mzx.png");
    captionTextures[1] = owner->findTexture("_gfx.png");
    particles.addGravity(new cPointGravity(repellerPosition, repellerStrength));
    particles.addEmitter(new cParticleEmitter(particleCount, spawnCentre, spawnExtent,
                                              owner->findTexture("particle.png"), startColour, endColour, 0.0f, life,
                                              lifeVariance, spriteSize, spriteSize, rate));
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
    particles.draw(input.partTime);
    drawScreenQuadCentered(caption(input.partTime), 0.5f, 0.5f, captionWidth, captionHeight, cVector3(1.0f, 1.0f, 1.0f), 1.0f,
                           GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
