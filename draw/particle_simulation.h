// SPDX-License-Identifier: MIT
#pragma once
// The particle clouds' simulation: emitters with fixed pools of particles born in a box,
// pushed by point attractors or repellers and fading between two colours, advanced in fixed
// steps. Nothing here draws; draw/particles.h draws the clouds.
#include <optional>
#include <vector>

#include "math/vector.h"

class cTexture;

struct cTexturePoint {
    float u;
    float v;
};

class cGravity {
public:
    virtual ~cGravity() = default;
    virtual cVector3 getForce(cVector3 position) = 0;
};

// The force has the same length wherever the particle is; strength < 0 repels.
class cPointGravity : public cGravity {
public:
    cVector3 position;
    float strength;

    cPointGravity(const cVector3& position, float strength) : position(position), strength(strength) {}
    cVector3 getForce(cVector3 p) override { return (position - p).normalize() * strength; }
};

struct cParticle {
    cVector3 position{0.0f, 0.0f, 0.0f};
    cVector4 colour{0.0f, 0.0f, 0.0f, 0.0f};
    float size = 0.0f;  // half-width of the square, eye-space units
    float life = 0.0f;  // drawn at spawn, ms
    float remaining = 0.0f;
    bool alive = false;
};

// What an emitter makes, in the order written in the scenes' tables.
struct cEmitterDescription {
    int count;  // the pool's size
    cVector3 centre;
    cVector3 extent;          // full edge lengths of the spawn box
    const cTexture* texture;  // null draws untextured sprites
    cVector4 startColour;
    cVector4 endColour;
    float colourVariance;
    float life;          // ms
    float lifeVariance;  // full width of the uniform spread
    float startSize;
    float endSize;
    int rate;  // particles per second
};

class cParticleEmitter {
public:
    cVector3 centre;
    cVector3 extent;          // full edge lengths of the spawn box
    const cTexture* texture;  // null draws untextured sprites
    float life;
    float lifeVariance;  // full width of the uniform spread
    cVector4 startColour;
    cVector4 endColour;
    float colourVariance;
    float startSize;
    float endSize;
    int rate;                          // particles per second
    std::vector<cParticle> particles;  // sized once here, never resized
    int count;
    // The part of the sprite square its texture can show, as few corners (small sprites,
    // where each triangle's edges cost more than the pixels they save) and as an octagon
    // (large ones); made at the first draw, when the texture's level 0 can be read back.
    std::vector<cTexturePoint> boxOutline;
    std::vector<cTexturePoint> octagonOutline;
    bool outlineMade = false;

    explicit cParticleEmitter(const cEmitterDescription& description);
    // Five random draws in this order: x, y, z, life, colour offset.
    void spawn(cParticle& particle) const;
};

// Driven by its part's time, milliseconds since the part started. The cloud starts at time 0
// with one particle per emitter and advances in fixed steps of the frame rate it was made
// for, counted from 0: every frame rate, wherever its first frame lands, shows the same cloud
// at the same time.
class cParticleSimulation {
public:
    static constexpr float stepLength = 1000.0f / 60.0f;  // ms
    // A longer gap between two frames (a stall, a seek ahead) is skipped, not replayed.
    static constexpr int maxStepsPerDraw = 600;

    std::optional<float> lastTime;            // none until the first advance
    std::vector<cGravity*> gravities;         // not owned
    std::vector<cParticleEmitter*> emitters;  // not owned

    void addGravity(cGravity* gravity) { gravities.push_back(gravity); }
    void addEmitter(cParticleEmitter* emitter) { emitters.push_back(emitter); }
    // Forces are applied whole once per update, not scaled by dt.
    void update(float dt);
    // Runs the steps due by this time. The first call spawns, then catches up from time 0; a
    // time before the last one sets the clock back without stepping.
    void advance(float time);
    // Every particle gone and the clock as before the first advance.
    void restart();

private:
    double stepsDone = 0.0;  // since time 0; whole numbers, exact far beyond a run's length

    static double stepsDue(float time);
};
