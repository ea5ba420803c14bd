// SPDX-License-Identifier: MIT
#include "draw/particle_simulation.h"

#include <algorithm>
#include <cmath>

#include "math/random.h"

namespace {
float randomFraction() { return static_cast<float>(randomNext()) / static_cast<float>(randomMax); }

// Uniform in [middle - width / 2, middle + width / 2].
float spread(float middle, float width) { return randomFraction() * width + middle - width * 0.5f; }
}  // namespace

// A count below 1 gives an empty pool and a count of 0; every slot starts dead, so the next update
// spawns into it.
cParticleEmitter::cParticleEmitter(const cEmitterDescription& d)
    : centre(d.centre), extent(d.extent), texture(d.texture), life(d.life), lifeVariance(d.lifeVariance),
      startColour(d.startColour), endColour(d.endColour), colourVariance(d.colourVariance), startSize(d.startSize),
      endSize(d.endSize), rate(d.rate), particles(d.count > 0 ? d.count : 0), count(d.count > 0 ? d.count : 0)
{
}

void cParticleEmitter::spawn(cParticle& particle) const
{
    const float x = spread(centre.x, extent.x);
    const float y = spread(centre.y, extent.y);
    const float z = spread(centre.z, extent.z);
    particle.position.set(x, y, z);
    // Life and remaining start equal; a draw at or below 0 dies at the next update, before update
    // ever divides by life.
    particle.life = particle.remaining = spread(life, lifeVariance);
    // One offset for all four channels, alpha included.
    particle.colour = (startColour + randomFraction() * colourVariance) - colourVariance * 0.5f;
    particle.size = startSize;
    particle.alive = true;
}

void cParticleSimulation::update(float dt)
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
            // A particle that runs out is only freed here; its slot spawns again at the next
            // update.
            particle.remaining -= dt;
            if (particle.remaining <= 0.0f) {
                particle.alive = false;
                continue;
            }
            cVector3 force(0.0f, 0.0f, 0.0f);
            for (cGravity* gravity : gravities) force += gravity->getForce(particle.position);
            particle.position += force;
            // Each step adds dt / life of the change, about 1/60 for a 1000 ms life, so colour and
            // size reach their end values as the life runs out.
            const float fraction = dt / particle.life;
            particle.colour += colourStep * fraction;
            particle.size += fraction * sizeStep;
        }
    }
}

double cParticleSimulation::stepsDue(float time)
{
    // Frame times are floats: a step that is due but for the rounding still counts.
    constexpr double rounding = 0.01;
    // Time 1000 gives 60 steps even when the division lands just under 60; times below 0 give 0.
    return std::max(std::floor(static_cast<double>(time) / stepLength + rounding), 0.0);
}

void cParticleSimulation::advance(float time)
{
    if (!std::isfinite(time)) return;
    // The first call's zero-length update spawns one particle per emitter, then the loop below
    // catches up from step 0.
    if (!lastTime) {
        update(0.0f);
        stepsDone = 0.0;
    } else if (time < *lastTime) {
        stepsDone = stepsDue(time);
        lastTime = time;
        return;
    }
    const double due = stepsDue(time);
    // A jump from step 0 to 1200 due runs only the last 600 steps.
    if (due - stepsDone > maxStepsPerDraw) stepsDone = due - maxStepsPerDraw;
    for (; stepsDone < due; stepsDone += 1.0) update(stepLength);
    lastTime = time;
}

void cParticleSimulation::restart()
{
    for (cParticleEmitter* emitter : emitters) {
        for (cParticle& particle : emitter->particles) particle.alive = false;
    }
    lastTime.reset();
    stepsDone = 0.0;
}
