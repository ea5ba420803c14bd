// SPDX-License-Identifier: MIT
#include "parts/particle_fountain.h"

#include <GL/glew.h>

#include "draw/overlay.h"
#include "engine/demo.h"

namespace {
const cVector3 repellerPosition(0.0f, 0.0f, -1.0f);
constexpr float repellerStrength = -0.01f;
constexpr int particleCount = 4000;
const cVector3 spawnCentre(0.01f, 0.01f, -1.01f);
const cVector3 spawnExtent(0.2f, 0.2f, 0.2f);
const cVector4 startColour(1.0f, 0.0f, 0.0f, 0.7f);
const cVector4 endColour(1.0f, 0.0f, 0.0f, 0.0f);
constexpr float life = 3600.0f;
constexpr float lifeVariance = 1.0f;
constexpr float spriteSize = 0.3f;
constexpr int rate = 100;
// Milliseconds before the part's end: the fade starts, then is complete.
constexpr float fadeFrom = 8000.0f;
constexpr float fadeTo = 2000.0f;
}

cParticleFountain::cParticleFountain() : cPart(cGlState::sprites()) {}

void cParticleFountain::setup()
{
    particles.addGravity(new cPointGravity(repellerPosition, repellerStrength));
    particles.addEmitter(new cParticleEmitter(particleCount, spawnCentre, spawnExtent,
                                              owner->findTexture("particle.png"), startColour, endColour, 0.0f, life,
                                              lifeVariance, spriteSize, spriteSize, rate));
    fadeCurve.addKey(end - start - fadeFrom, 0.0f);
    fadeCurve.addKey(end - start - fadeTo, 1.0f);
}

void cParticleFountain::draw(const cFrameInput& input)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -5.0f);
    particles.draw(input.partTime);
    drawScreenQuadCentered(nullptr, 0.5f, 0.5f, 1.0f, 1.0f, cVector3(0.0f, 0.0f, 0.0f), fadeCurve.getValue(input.partTime),
                           GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
