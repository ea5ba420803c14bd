// SPDX-License-Identifier: MIT
// The credits: the caption shown at each third of the part, and the cloud at any frame rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <GL/glew.h>

#include "engine/demo.h"
#include "math/random.h"
#include "parts/clear_buffer.h"
#include "parts/credits_cloud.h"
#include "parts/particle_fountain.h"
#include "resources/png_loader.h"
#include "resources/texture.h"
#include "tests/support/draw_part.h"
#include "tests/support/gl_context.h"

namespace {
// Tests the credits part. The Credits fixture registers three one-pixel caption textures, red,
// green and blue, under the names the part looks up, and places a cCreditsCloud from 1 s to 4 s so
// each third lasts one second. The first test checks which caption is chosen at each time and the
// colour drawn at the centre. The second test uses cloudFrame to render the credits and fountain
// particle clouds after stepping them at several frame rates and first-frame offsets, and compares
// each result with a run at 60 fps from the part's start.
class Credits : public testing::Test {
protected:
    cGlContext context{64, 64};
    cDemo demo;
    cTexture* captions[3] = {};
    cCreditsCloud part;

    void SetUp() override
    {
        const char* names[3] = {"_code.png", "_gfx.png", "_mzx.png"};
        for (int i = 0; i < 3; ++i) {
            // Setting texel[i] to 255 makes caption i pure red, green or blue with full alpha, so
            // the centre pixel shows which caption was drawn.
            auto* texel = new unsigned char[4]{0, 0, 0, 255};
            texel[i] = 255;
            captions[i] = demo.assets.addTexture(names[i], std::make_unique<cTexture>());
            captions[i]->createFromPixels(1, 1, 4, GL_RGBA, texel);
        }
        demo.addPart(&part, 1000.0f, 4000.0f, 1);
        part.setup();
    }
};
}  // namespace

TEST_F(Credits, EachCaptionShowsFromTheFirstInstantOfItsThird)
{
    const struct {
        float time;
        int caption;
    } cases[] = {
        {1000, 0}, {1001, 0}, {1999, 0}, {2000, 1}, {2001, 1}, {2999, 1}, {3000, 2}, {3999, 2},
    };
    // caption takes the time relative to the part's start, so 2000 ms on the clock is 1000 ms in,
    // the first instant of the second third.
    for (const auto& c : cases) EXPECT_EQ(part.caption(c.time - part.start), captions[c.caption]) << c.time;

    // The production's thirds, where the player's whole milliseconds land exactly.
    auto owned = std::make_unique<cCreditsCloud>();
    cCreditsCloud& production = *owned;
    // 94081 to 118510 is 24429 ms, or thirds of 8143 ms. The second third begins at 94081 + 8143 =
    // 102224 and the third at 110367; each whole millisecond before those belongs to the previous
    // third.
    demo.addPart(std::move(owned), 94081.0f, 118510.0f, 1);
    production.setup();
    const struct {
        float time;
        int caption;
    } thirds[] = {
        {94081, 0}, {102223, 0}, {102224, 1}, {110366, 1}, {110367, 2}, {118509, 2},
    };
    for (const auto& c : thirds)
        EXPECT_EQ(production.caption(c.time - production.start), captions[c.caption]) << c.time;

    // Frames exactly on a third's boundary, 2000 and 3000, must already show the new caption's
    // colour.
    const struct {
        float time;
        std::uint32_t centre;
    } frames[] = {
        {1500, rgba(255, 0, 0)},
        {2500, rgba(0, 255, 0)},
        {2000, rgba(0, 255, 0)},
        {3000, rgba(0, 0, 255)},
    };
    for (const auto& f : frames) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawAt(part, f.time);
        const auto pixels = context.readPixels();
        EXPECT_EQ(context.pixel(pixels, 32, 32), f.centre) << f.time;
    }
}

namespace {
// The two clouds of the production, at their rows' times.
struct cCloudScene {
    const char* name;
    std::unique_ptr<cPart> (*make)();
    float start;
    float end;
};

std::unique_ptr<cPart> makeCredits() { return std::make_unique<cCreditsCloud>(); }
std::unique_ptr<cPart> makeFountain() { return std::make_unique<cParticleFountain>(); }

cParticleSystem& particlesOf(cPart& part)
{
    // Only the two part types of cCloudScene are handled; for any other part the reference cast
    // throws std::bad_cast.
    if (auto* credits = dynamic_cast<cCreditsCloud*>(&part)) return credits->particles;
    return dynamic_cast<cParticleFountain&>(part).particles;
}

// The frame at `shown` after frames at the rate from `first` on, as the player or the
// renderer draws them; the frames before it only run the cloud, as their drawing would.
std::vector<std::uint8_t> cloudFrame(cGlContext& context, const cCloudScene& scene, double fps, double first,
                                     double shown)
{
    cDemo demo;
    demo.window = &context.window;
    demo.frame = context.frame;
    cPngLoader().load(demo.assets.addTexture("particle.png", std::make_unique<cTexture>()),
                      KESTRUNE_SOURCE_DIR "/datas/particle.png");
    // A black clear on layer 0 for the whole timeline lies under the cloud on layer 1, so the
    // pixels outside the particles match in every run.
    demo.addPart(std::make_unique<cClearBuffer>(cVector4(0.0f, 0.0f, 0.0f, 1.0f)), 0.0f, 200000.0f, 0);
    std::unique_ptr<cPart> made = scene.make();
    cPart& part = *made;
    demo.addPart(std::move(made), scene.start, scene.end, 1);
    part.setup();
    // Reseeding before stepping gives every run the same random numbers, so runs differ only in
    // frame rate and first frame.
    randomSeed(1);
    // Advances the cloud at each frame time from first, stopping before shown, with times relative
    // to the part's start; at 60 fps that is one step every 16.67 ms.
    for (double t = first; t < shown; t += 1000.0 / fps) particlesOf(part).advance(static_cast<float>(t - scene.start));
    demo.renderFrame(static_cast<float>(shown));
    return context.readPixels();
}
}  // namespace

TEST(Clouds, EveryFrameRateAndFirstFrameShowTheCloudOfThePartsTime)
{
    cGlContext context(160, 120);
    const cCloudScene scenes[] = {
        {"credits", makeCredits, 94081.0f, 118510.0f},
        {"fountain", makeFountain, 142022.0f, 165000.0f},
    };
    // Where in the first step the first frame lands, as a fraction of the step.
    const double offsets[] = {0.0, 0.35, 0.7, 0.99};
    for (const cCloudScene& scene : scenes) {
        const double shown = scene.start + 6000.0;
        // The reference is 60 fps from the part's very first instant, shown six seconds in.
        const std::vector<std::uint8_t> expected = cloudFrame(context, scene, 60.0, scene.start, shown);
        for (double fps : {24.0, 30.0, 60.0, 75.0, 144.0}) {
            for (double offset : offsets) {
                SCOPED_TRACE(testing::Message() << scene.name << ", " << fps << " fps, first frame "
                                                << offset * cParticleSystem::stepLength << " ms in");
                const std::vector<std::uint8_t> pixels =
                    cloudFrame(context, scene, fps, scene.start + offset * cParticleSystem::stepLength, shown);
                double sum = 0.0;
                for (std::size_t i = 0; i < pixels.size(); ++i) sum += std::abs(int(pixels[i]) - int(expected[i]));
                // The mean absolute difference per byte must stay below a quarter of a level,
                // which leaves room for a few particles landing differently.
                EXPECT_LT(sum / static_cast<double>(pixels.size()), 0.25);
            }
        }
    }
}
