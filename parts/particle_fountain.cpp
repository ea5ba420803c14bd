// SPDX-License-Identifier: MIT
#include "parts/particle_fountain.h"

#include <GL/glew.h>

#include "draw/overlay.h"
#include "engine/demo.h"

namespace {
// Many red sprites fading out, born in a box around the point that pushes them away.
const cEmitterDescription fountain = {
    4000,
    {0.01f, 0.01f, -1.01f},
    {0.2f, 0.2f, 0.2f},
    nullptr,
    {1.0f, 0.0f, 0.0f, 0.7f},
    {1.0f, 0.0f, 0.0f, 0.0f},
    0.0f,
    3600.0f,
    1.0f,
    0.3f,
    0.3f,
    100,
};
// Milliseconds before the part's end: the fade starts, then is complete.
constexpr float fadeFrom = 8000.0f;
constexpr float fadeTo = 2000.0f;
}

cParticleFountain::cParticleFountain()
    : cPart(cGlState::sprites()), repeller(cVector3(0.0f, 0.0f, -1.0f), -0.01f), emitter(fountain)
{
}

void cParticleFountain::setup()
{
    emitter.texture = owner->assets.findTexture("particle.png");
    particles.addGravity(&repeller);
    particles.addEmitter(&emitter);
    fadeCurve.addKey(end - start - fadeFrom, 0.0f);
    fadeCurve.addKey(end - start - fadeTo, 1.0f);
}

void cParticleFountain::draw(const cFrameInput& input)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -5.0f);
    // Soft red blobs overlapping many times, drawn into the blur's capture, which magnifies and
    // blurs them: drawn at a quarter of its size each way they look the same.
    fountainLayer.drawSoft(4, [&] { particles.draw(input.partTime); });
    drawFade(cVector3(0.0f, 0.0f, 0.0f), fadeCurve.getValue(input.partTime));
}
