#include "draw/particles.h"

#include <cmath>

#include <GL/glew.h>

#include "math/random.h"
#include "resources/texture.h"

namespace {
float randomFraction() { return static_cast<float>(randomNext()) / static_cast<float>(randomMax); }

// Uniform in [middle - width / 2, middle + width / 2].
float spread(float middle, float width) { return randomFraction() * width + middle - width * 0.5f; }
}

cParticleEmitter::cParticleEmitter(int count, const cVector3& centre, const cVector3& extent,
                                   const cTexture* texture, const cVector4& startColour,
                                   const cVector4& endColour, float colourVariance, float life,
                                   float lifeVariance, float startSize, float endSize, int rate)
    : centre(centre), extent(extent), texture(texture), life(life), lifeVariance(lifeVariance),
      startColour(startColour), endColour(endColour), colourVariance(colourVariance), startSize(startSize),
      endSize(endSize), rate(rate), particles(count > 0 ? count : 0), count(count > 0 ? count : 0)
{
}

void cParticleEmitter::spawn(cParticle& particle) const
{
    const float x = spread(centre.x, extent.x);
    const float y = spread(centre.y, extent.y);
    const float z = spread(centre.z, extent.z);
    particle.position.set(x, y, z);
    particle.life = particle.remaining = spread(life, lifeVariance);
    // One offset for all four channels, alpha included.
    particle.colour = (startColour + randomFraction() * colourVariance) - colourVariance * 0.5f;
    particle.size = startSize;
    particle.alive = true;
}

void cParticleSystem::update(float dt)
{
    for (cParticleEmitter* emitter : emitters) {
        // At least one spawn per update, more as time passes; only free slots take them.
        int budget = 1 - static_cast<int>(static_cast<float>(emitter->rate) * dt * -0.001f);
        const cVector4 colourStep = emitter->endColour - emitter->startColour;
        const float sizeStep = emitter->endSize - emitter->startSize;
        for (cParticle& particle : emitter->particles) {
            if (!particle.alive) {
                if (budget >= 1) {
                    emitter->spawn(particle);
                    --budget;
                }
                continue;
            }
            particle.remaining -= dt;
            if (particle.remaining <= 0.0f) {
                particle.alive = false;
                continue;
            }
            cVector3 force(0.0f, 0.0f, 0.0f);
            for (cGravity* gravity : gravities) force += gravity->getForce(particle.position);
            particle.position += force;
            const float fraction = dt / particle.life;
            particle.colour += colourStep * fraction;
            particle.size += fraction * sizeStep;
        }
    }
}

void cParticleSystem::advance(float time)
{
    if (!std::isfinite(time)) return;
    if (lastTime == 0.0f || time < lastTime) {
        clockStart = time;
        stepsDone = 0.0;
        if (lastTime == 0.0f) update(0.0f);
        lastTime = time;
        return;
    }
    // Frame times are floats: a step that is due but for the rounding still counts.
    constexpr double rounding = 0.01;
    const double due = std::floor((static_cast<double>(time) - clockStart) / stepLength + rounding);
    if (due - stepsDone > maxStepsPerDraw) stepsDone = due - maxStepsPerDraw;
    for (; stepsDone < due; stepsDone += 1.0) update(stepLength);
    lastTime = time;
}

void cParticleSystem::draw(float time)
{
    advance(time);

    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glPushMatrix();
    // Sprites are built around their eye-space centres, so they face the viewer and keep their
    // size whatever rotation or scale the camera holds; one batch per emitter, not one per sprite.
    glLoadIdentity();
    for (const cParticleEmitter* emitter : emitters) {
        if (emitter->texture) {
            emitter->texture->bind(0);
        } else {
            glActiveTextureARB(GL_TEXTURE0_ARB);
            glDisable(GL_TEXTURE_2D);
        }
        glBegin(GL_QUADS);
        for (const cParticle& particle : emitter->particles) {
            if (!particle.alive) continue;
            const cVector3& p = particle.position;
            const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
            const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
            const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
            const float s = particle.size;
            glColor4fv(&particle.colour.x);
            glTexCoord2f(0.0f, 1.0f); glVertex3f(x - s, y + s, z);
            glTexCoord2f(0.0f, 0.0f); glVertex3f(x - s, y - s, z);
            glTexCoord2f(1.0f, 0.0f); glVertex3f(x + s, y - s, z);
            glTexCoord2f(1.0f, 1.0f); glVertex3f(x + s, y + s, z);
        }
        glEnd();
    }
    glPopMatrix();
}
