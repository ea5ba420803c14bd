// SPDX-License-Identifier: MIT
// Particle spawn, budget, forces, fading and the camera-facing sprites read back from a context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <GL/glew.h>

#include "draw/particles.h"
#include "math/random.h"
#include "resources/texture.h"
#include "tests/support/gl_context.h"

namespace {
const cVector4 white(1.0f, 1.0f, 1.0f, 1.0f);

// A box of size 0 puts every particle exactly at the centre.
cParticleEmitter pointEmitter(const cVector3& centre, int count = 10, int rate = 0, float life = 100000.0f)
{
    return cParticleEmitter({count, centre, {0, 0, 0}, nullptr, white, white, 0.0f, life, 0.0f, 1.0f, 1.0f, rate});
}

int aliveCount(const cParticleEmitter& emitter)
{
    int alive = 0;
    for (const cParticle& particle : emitter.particles) alive += particle.alive ? 1 : 0;
    return alive;
}

float length(const cVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}

TEST(Particles, SpawnDrawsPositionLifeAndColourInThatOrder)
{
    cParticleEmitter emitter(
        {1, {10, 20, 30}, {1, 2, 4}, nullptr, {0.5f, 0.5f, 0.5f, 0.5f}, white, 0.2f, 1000.0f, 100.0f, 0.3f, 0.6f, 0});
    randomSeed(1);
    const float draws[5] = {41, 18467, 6334, 26500, 19169};  // the generator's first five from seed 1
    cParticle particle;
    emitter.spawn(particle);

    const auto fraction = [&](int i) { return draws[i] / 32767.0f; };
    EXPECT_FLOAT_EQ(particle.position.x, fraction(0) * 1 + 10 - 0.5f);
    EXPECT_FLOAT_EQ(particle.position.y, fraction(1) * 2 + 20 - 1.0f);
    EXPECT_FLOAT_EQ(particle.position.z, fraction(2) * 4 + 30 - 2.0f);
    EXPECT_FLOAT_EQ(particle.life, fraction(3) * 100 + 1000 - 50.0f);
    EXPECT_FLOAT_EQ(particle.remaining, particle.life);
    const float colour = 0.5f + fraction(4) * 0.2f - 0.1f;
    EXPECT_FLOAT_EQ(particle.colour.x, colour);
    EXPECT_FLOAT_EQ(particle.colour.w, colour);  // the offset reaches alpha too
    EXPECT_FLOAT_EQ(particle.size, 0.3f);
    EXPECT_TRUE(particle.alive);
}

TEST(Particles, SpawnBudgetGrowsWithRateAndTime)
{
    const struct {
        int rate;
        float dt;
        int spawned;
    } cases[] = {
        {100, 16.0f, 2}, {100, 5.0f, 1}, {100, 0.0f, 1}, {1000, 16.0f, 17}, {0, 50.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " dt " << c.dt);
        cParticleEmitter emitter = pointEmitter({0, 0, 0}, 50, c.rate);
        cParticleSystem system;
        system.addEmitter(&emitter);
        system.update(c.dt);
        EXPECT_EQ(aliveCount(emitter), c.spawned);
        // Lower slots are filled first.
        for (int i = 0; i < c.spawned; ++i) EXPECT_TRUE(emitter.particles[i].alive);
    }
}

TEST(Particles, FullPoolSpawnsNothingAndKeepsItsParticles)
{
    cParticleEmitter emitter = pointEmitter({0, 0, 0}, 3, 100000);
    cParticleSystem system;
    system.addEmitter(&emitter);
    system.update(10.0f);
    ASSERT_EQ(aliveCount(emitter), 3);
    system.update(10.0f);
    EXPECT_EQ(aliveCount(emitter), 3);
    // A respawned slot would have its full life again.
    for (const cParticle& particle : emitter.particles) EXPECT_FLOAT_EQ(particle.remaining, 100000.0f - 10.0f);
}

TEST(Particles, ForceHasTheSameLengthAtEveryDistanceAndNoneAtThePoint)
{
    const cVector3 point(1, 2, 3);
    const float strength = -0.01f;
    const struct {
        cVector3 start;
        float moved;
    } cases[] = {
        {{1, 2, 3}, 0.0f},
        {{11, 2, 3}, 0.01f},
        {{1, 2.1f, 3}, 0.01f},
        {{1, 2, -7}, 0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << ", " << c.start.y << ", " << c.start.z);
        cPointGravity gravity(point, strength);
        cParticleEmitter emitter = pointEmitter(c.start, 1);
        cParticleSystem system;
        system.addGravity(&gravity);
        system.addEmitter(&emitter);
        system.update(0.0f);
        system.update(16.0f);
        const cVector3 moved = emitter.particles[0].position - c.start;
        EXPECT_NEAR(length(moved), c.moved, 1e-5f);
        // Repelled: the particle ends farther from the point than it started.
        EXPECT_GE(length(emitter.particles[0].position - point), length(c.start - point));
    }
}

TEST(Particles, AlphaFallsLinearlyOverTheLifeAndTheSlotIsFreedAtItsEnd)
{
    cParticleEmitter emitter(
        {1, {0, 0, 0}, {0, 0, 0}, nullptr, {1, 0, 0, 0.7f}, {1, 0, 0, 0}, 0.0f, 1000.0f, 0.0f, 0.3f, 0.3f, 100});
    cParticleSystem system;
    system.addEmitter(&emitter);
    system.update(0.0f);
    const cParticle& particle = emitter.particles[0];
    for (float expected : {0.525f, 0.35f, 0.175f}) {
        system.update(250.0f);
        EXPECT_NEAR(particle.colour.w, expected, 1e-6f);
        EXPECT_FLOAT_EQ(particle.colour.x, 1.0f);
    }
    system.update(250.0f);
    EXPECT_FALSE(particle.alive);  // not refilled in the update that freed it
    system.update(1.0f);
    EXPECT_TRUE(particle.alive);
    EXPECT_FLOAT_EQ(particle.colour.w, 0.7f);
}

namespace {
// A cloud pushed out of its box, spawning several a step, driven by draws at a frame rate.
struct cCloud {
    cPointGravity gravity{{0, 0, 0}, -0.01f};
    cParticleEmitter emitter{{200,
                              {0.1f, 0.1f, 0.1f},
                              {0.5f, 0.5f, 0.5f},
                              nullptr,
                              {1, 1, 1, 1},
                              {1, 1, 1, 0},
                              0.0f,
                              900.0f,
                              600.0f,
                              0.2f,
                              0.4f,
                              150}};
    cParticleSystem system;

    cCloud()
    {
        system.addGravity(&gravity);
        system.addEmitter(&emitter);
    }
    // Frames from start to end inclusive, end drawn exactly as the render tool does.
    void run(double start, double end, double fps)
    {
        randomSeed(3);
        for (double t = start; t < end; t += 1000.0 / fps) system.advance(static_cast<float>(t));
        system.advance(static_cast<float>(end));
    }
};
}

TEST(Particles, EveryFrameRateShowsTheCloudOfSixtyFramesPerSecond)
{
    // At 60 frames per second each frame is one step, as one update per frame always was.
    cCloud perFrame;
    randomSeed(3);
    perFrame.system.update(0.0f);
    for (int frame = 1; frame <= 120; ++frame) perFrame.system.update(1000.0f / 60.0f);
    cCloud sixty;
    sixty.run(0.0, 2000.0, 60.0);

    // The first frame anywhere: at the start, inside the first step, or steps later, which it
    // catches up.
    for (const auto& [fps, first] : {std::pair{24.0, 0.0},
                                     {24.0, 40.0},
                                     {30.0, 9.0},
                                     {60.0, 0.0},
                                     {60.0, 16.0},
                                     {75.0, 5.0},
                                     {144.0, 0.0},
                                     {144.0, 12.0},
                                     {500.0, 0.0},
                                     {500.0, 51.0}}) {
        SCOPED_TRACE(testing::Message() << fps << " fps from " << first << " ms");
        cCloud cloud;
        cloud.run(first, 2000.0, fps);
        ASSERT_EQ(aliveCount(cloud.emitter), aliveCount(perFrame.emitter));
        for (std::size_t i = 0; i < cloud.emitter.particles.size(); ++i) {
            const cParticle& particle = cloud.emitter.particles[i];
            const cParticle& expected = perFrame.emitter.particles[i];
            ASSERT_EQ(particle.alive, expected.alive) << "slot " << i;
            if (!particle.alive) continue;
            EXPECT_NEAR(length(particle.position - expected.position), 0.0f, 1e-4f) << "slot " << i;
            EXPECT_NEAR(particle.colour.w, expected.colour.w, 1e-3f) << "slot " << i;
            EXPECT_NEAR(particle.size, expected.size, 1e-3f) << "slot " << i;
        }
    }
}

TEST(Particles, TimeGoingBackRestartsTheClockWithoutSteppingAndOddTimesAreHarmless)
{
    cCloud cloud;
    cloud.run(5000.0, 6000.0, 60.0);
    const std::vector<cParticle> before = cloud.emitter.particles;
    const struct {
        float time;
        bool steps;
    } calls[] = {
        {1000.0f, false},   // back: a restart, nothing moves
        {1010.0f, false},   // less than a step since the restart
        {1017.0f, true},    // one step
        {NAN, false},       // ignored
        {INFINITY, false},  // ignored
        {1020.0f, false},   // the clock was kept through the odd times
    };
    std::vector<cParticle> last = before;
    for (const auto& c : calls) {
        SCOPED_TRACE(c.time);
        cloud.system.advance(c.time);
        bool moved = false;
        for (std::size_t i = 0; i < last.size(); ++i) {
            moved = moved || cloud.emitter.particles[i].alive != last[i].alive ||
                    length(cloud.emitter.particles[i].position - last[i].position) != 0.0f;
        }
        EXPECT_EQ(moved, c.steps);
        last = cloud.emitter.particles;
    }
    // A jump far ahead replays at most ten seconds' steps: it ends, and the cloud stays finite.
    cloud.system.advance(3.0e9f);
    for (const cParticle& particle : cloud.emitter.particles) {
        EXPECT_TRUE(std::isfinite(particle.position.x) && std::isfinite(particle.colour.w));
    }
    EXPECT_EQ(cloud.system.lastTime, 3.0e9f);
}

// After the player's rehearsal the cloud starts again as if never drawn: its first advance
// spawns one particle and moves nothing, whatever the rehearsal left.
TEST(Particles, RestartForgetsTheCloudAndItsClock)
{
    cCloud rehearsed;
    rehearsed.run(0.0, 3000.0, 60.0);
    ASSERT_GT(aliveCount(rehearsed.emitter), 1);
    rehearsed.system.restart();
    EXPECT_EQ(aliveCount(rehearsed.emitter), 0);
    EXPECT_FALSE(rehearsed.system.lastTime);
    rehearsed.system.advance(0.0f);
    EXPECT_EQ(aliveCount(rehearsed.emitter), 1);
    EXPECT_EQ(rehearsed.system.lastTime, 0.0f);
}

class ParticlesGl : public testing::Test {
protected:
    cGlContext context{64, 64};

    void SetUp() override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-32, 32, -32, 32, -100, 100);  // one unit per pixel, origin in the middle
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

TEST_F(ParticlesGl, FirstDrawSpawnsOnePerEmitterAndMovesNone)
{
    cPointGravity gravity({0, 0, 0}, 5.0f);
    cParticleEmitter first = pointEmitter({3, 0, 0});
    cParticleEmitter second = pointEmitter({0, -4, 0}, 10, 100000);
    cParticleSystem system;
    system.addGravity(&gravity);
    system.addEmitter(&first);
    system.addEmitter(&second);
    system.draw(0.0f);
    EXPECT_EQ(aliveCount(first), 1);
    EXPECT_EQ(aliveCount(second), 1);
    EXPECT_FLOAT_EQ(first.particles[0].position.x, 3.0f);
    EXPECT_FLOAT_EQ(second.particles[0].position.y, -4.0f);
    EXPECT_FLOAT_EQ(*system.lastTime, 0.0f);

    system.draw(17.0f);                                     // one step of 1/60 s
    EXPECT_FLOAT_EQ(first.particles[0].position.x, -2.0f);  // strength 5 towards the origin
}

TEST_F(ParticlesGl, SpritesStayScreenAlignedAndUnscaledUnderTheCamera)
{
    const float angle = 30.0f;
    const float scale = 2.0f;
    const cVector3 translation(5, -3, 0);
    const cVector3 centre(4, 2, 0);
    glTranslatef(translation.x, translation.y, translation.z);
    glRotatef(angle, 0, 0, 1);
    glScalef(scale, scale, scale);

    cParticleEmitter emitter({1, centre, {0, 0, 0}, nullptr, white, white, 0.0f, 1000.0f, 0.0f, 6.0f, 6.0f, 0});
    cParticleSystem system;
    system.addEmitter(&emitter);
    system.draw(1.0f);
    const auto pixels = context.readPixels();

    const double radians = angle * M_PI / 180.0;
    const double eyeX = translation.x + scale * (std::cos(radians) * centre.x - std::sin(radians) * centre.y);
    const double eyeY = translation.y + scale * (std::sin(radians) * centre.x + std::cos(radians) * centre.y);
    // Pixel column and row (from the top) of an eye-space offset from the sprite's centre.
    const auto at = [&](double dx, double dy) {
        return context.pixel(pixels, int(std::floor(eyeX + dx + 32)), int(std::floor(32 - (eyeY + dy))));
    };
    // The corners of an axis-aligned 12 x 12 square are covered; just past its edges is not.
    for (double dx : {-5.5, 5.5}) {
        for (double dy : {-5.5, 5.5}) {
            SCOPED_TRACE(testing::Message() << dx << ", " << dy);
            EXPECT_EQ(at(dx, dy), rgba(255, 255, 255));
            EXPECT_EQ(at(dx * 1.3, 0), rgba(0, 0, 0));
            EXPECT_EQ(at(0, dy * 1.3), rgba(0, 0, 0));
        }
    }
    GLint depthMask = GL_TRUE;
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_FALSE);
}

namespace {
// Alpha maps for the outline: a soft disc as the sprites use, one lit texel off the centre,
// nothing at all, and a texel on the border, which wraps round to the far edge.
struct cAlphaMap {
    const char* name;
    int width;
    int height;
    std::vector<unsigned char> alpha;
};

cAlphaMap disc(int side, float radius, float centreU = 0.5f, float centreV = 0.5f)
{
    cAlphaMap map{"disc", side, side, std::vector<unsigned char>(static_cast<std::size_t>(side * side))};
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const float du = (column + 0.5f) / side - centreU;
            const float dv = (row + 0.5f) / side - centreV;
            const float d = std::sqrt(du * du + dv * dv) / radius;
            map.alpha[static_cast<std::size_t>(row * side + column)] =
                d < 1.0f ? static_cast<unsigned char>(255 * (1 - d)) : 0;
        }
    }
    return map;
}

cAlphaMap single(const char* name, int width, int height, int column, int row)
{
    cAlphaMap map{name, width, height, std::vector<unsigned char>(static_cast<std::size_t>(width * height))};
    if (column >= 0) map.alpha[static_cast<std::size_t>(row * width + column)] = 255;
    return map;
}

// Bilinear sample of a repeating map, as the GL filters a texture magnified from level 0.
float sample(const cAlphaMap& map, float u, float v)
{
    const float x = u * map.width - 0.5f;
    const float y = v * map.height - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    const auto at = [&](int column, int row) {
        column = ((column % map.width) + map.width) % map.width;
        row = ((row % map.height) + map.height) % map.height;
        return static_cast<float>(map.alpha[static_cast<std::size_t>(row * map.width + column)]);
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

bool inside(const std::vector<cTexturePoint>& polygon, float u, float v)
{
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const cTexturePoint& a = polygon[i];
        const cTexturePoint& b = polygon[(i + 1) % polygon.size()];
        if ((b.u - a.u) * (v - a.v) - (b.v - a.v) * (u - a.u) < -1e-6f) return false;
    }
    return !polygon.empty();
}

double area(const std::vector<cTexturePoint>& polygon)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const cTexturePoint& a = polygon[i];
        const cTexturePoint& b = polygon[(i + 1) % polygon.size()];
        twice += static_cast<double>(a.u) * b.v - static_cast<double>(b.u) * a.v;
    }
    return twice / 2.0;
}
}  // namespace

TEST(SpriteOutline, LeavesOutOnlyWhatSamplesTransparentAndCutsWhatItCan)
{
    const struct {
        cAlphaMap map;
        int directions;
        double largestArea;  // of the unit square
    } cases[] = {
        {disc(64, 0.45f), 8, 0.75},
        {disc(64, 0.45f), 4, 0.88},
        {disc(32, 0.2f, 0.3f, 0.65f), 8, 0.25},
        {disc(32, 0.2f, 0.3f, 0.65f), 4, 0.3},
        {single("one texel", 16, 8, 5, 3), 8, 0.05},
        {single("nothing", 8, 8, -1, 0), 8, 0.0},
        {single("border texel", 8, 8, 0, 4), 8, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.map.name << ", " << c.directions << " directions");
        const std::vector<cTexturePoint> outline = spriteOutline(c.map.alpha, c.map.width, c.map.height, c.directions);
        EXPECT_LE(area(outline), c.largestArea + 1e-6);
        EXPECT_GE(area(outline), 0.0);  // counter-clockwise
        constexpr int steps = 512;
        for (int i = 0; i <= steps; ++i) {
            for (int j = 0; j <= steps; ++j) {
                const float u = static_cast<float>(i) / steps;
                const float v = static_cast<float>(j) / steps;
                if (sample(c.map, u, v) > 0.0f && !inside(outline, u, v)) {
                    ADD_FAILURE() << "shows at " << u << ", " << v << " outside the outline";
                    return;
                }
            }
        }
    }
}

TEST_F(ParticlesGl, TrimmedSpriteGivesTheSquaresPixels)
{
    // Off the centre, so a mirrored mapping would show.
    const cAlphaMap map = disc(32, 0.3f, 0.4f, 0.6f);
    auto* pixels = new unsigned char[map.alpha.size() * 2];
    for (std::size_t i = 0; i < map.alpha.size(); ++i) {
        pixels[2 * i] = 255;
        pixels[2 * i + 1] = map.alpha[i];
    }
    cTexture texture;
    texture.createFromPixels(map.width, map.height, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, pixels);
    texture.releasePixels();
    const cVector4 colour(0.9f, 0.6f, 0.3f, 0.8f);
    // Background with some pattern, so a pixel drawn with alpha 0 still could show a change.
    const auto background = [] {
        glClearColor(0.2f, 0.4f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };

    // Small sprites are cut to a box, large ones to an octagon (one pixel per unit here).
    for (const float s : {23.0f, 90.0f}) {
        SCOPED_TRACE(s);
        background();
        cParticleEmitter emitter(
            {1, {1.3f, -2.6f, 0}, {0, 0, 0}, &texture, colour, colour, 0.0f, 1000.0f, 0.0f, s, s, 0});
        cParticleSystem system;
        system.addEmitter(&emitter);
        glShadeModel(GL_SMOOTH);
        system.draw(1.0f);
        const auto trimmed = context.readPixels();
        GLint shadeModel = 0;
        glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
        EXPECT_EQ(shadeModel, GL_SMOOTH);  // as the caller had it
        EXPECT_LT(area(emitter.octagonOutline), 0.75);
        EXPECT_LT(area(emitter.boxOutline), 0.9);

        background();
        texture.bind(0);
        glColor4f(colour.x, colour.y, colour.z, colour.w);
        const cVector3& p = emitter.particles[0].position;
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1);
        glVertex3f(p.x - s, p.y + s, p.z);
        glTexCoord2f(0, 0);
        glVertex3f(p.x - s, p.y - s, p.z);
        glTexCoord2f(1, 0);
        glVertex3f(p.x + s, p.y - s, p.z);
        glTexCoord2f(1, 1);
        glVertex3f(p.x + s, p.y + s, p.z);
        glEnd();
        const auto square = context.readPixels();
        int differing = 0;
        for (std::size_t i = 0; i < square.size(); ++i) differing += std::abs(int(square[i]) - int(trimmed[i])) > 1;
        EXPECT_EQ(differing, 0);
    }
}
