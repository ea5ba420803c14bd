// SPDX-License-Identifier: MIT
// The production's frames around every cut against the pictures it drew before its drawing
// was made faster (tests/data/cuts, rendered with the same arguments): speed must not show.
// A scene whose drawing is unchanged gives the same bytes; one drawn another way may differ by
// rounding only, under half a level of 255 on average. The soft layers (the credits' and the
// finale's sprites, the blurs' sums) are drawn smaller and magnified; those frames must look
// the same (structural similarity at least 0.99, under one level on average), and drawn at full
// size (`--full-layers`, also what a driver without framebuffer objects gets) they keep the
// rounding rule. Cuts whose picture was changed on purpose since (the tunnels' seam, the
// orbit's last second, the eye's knot, the clouds timed from their part's start) were rendered
// anew with the same arguments.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/png_loader.h"
#include "tests/support/picture_compare.h"
#include "tests/support/png_files.h"
#include "tests/support/run_command.h"

namespace {
enum class cKept {
    sameBytes,  // the scene's drawing is unchanged
    rounding,   // drawn another way: rounding only
    soft,       // shows a soft layer drawn smaller: the same to the eye
};

struct cCutFrame {
    int ms;
    const char* shows;
    cKept kept;
};

const cCutFrame cutFrames[] = {
    {1000, "logo", cKept::sameBytes},
    {11500, "logo over the acid tunnel", cKept::sameBytes},
    {20000, "acid tunnel", cKept::sameBytes},
    {36500, "cube field, blurred, interlaced", cKept::soft},
    {44000, "cube field late", cKept::soft},
    {48500, "structure flight", cKept::sameBytes},
    {60000, "structure flight", cKept::sameBytes},
    {71060, "structure flight under the next layer", cKept::sameBytes},
    {72500, "eye flight", cKept::sameBytes},
    {78000, "eye flight", cKept::sameBytes},
    {83000, "pyramids", cKept::sameBytes},
    {90000, "pyramids", cKept::sameBytes},
    {94085, "credits cloud over the pyramids", cKept::soft},
    {95000, "credits cloud", cKept::soft},
    {108000, "credits cloud", cKept::soft},
    {118300, "maze tunnel under the credits", cKept::soft},
    {119500, "maze tunnel", cKept::sameBytes},
    {130000, "maze tunnel", cKept::sameBytes},
    {142500, "finale", cKept::soft},
    {147000, "finale with greetings", cKept::soft},
    {152000, "finale with greetings", cKept::soft},
    {158000, "finale", cKept::soft},
    {161500, "finale's last frames", cKept::soft},
};

constexpr double leastSimilarity = 0.99;
constexpr double mostSoftDifference = 1.0;
constexpr double mostRoundingDifference = 0.5;

cDecodedPicture decoded(const std::string& path)
{
    cDecodedPicture picture;
    std::string error;
    EXPECT_TRUE(decodePng(path, defaultMaxPictureSide, picture, error)) << path << ": " << error;
    return picture;
}

std::string frameName(int ms)
{
    char name[32];
    std::snprintf(name, sizeof name, "%06d.png", ms);
    return name;
}

// Renders the frames at the given times into the folder; the render's output when it failed.
cRun render(const std::vector<int>& frames, const std::string& arguments, const std::string& folder)
{
    std::string times;
    for (int ms : frames) times += (times.empty() ? "" : ",") + std::to_string(ms);
    return runShell(KESTRUNE_BINARY_DIR "/kestrune-render --quiet --data " KESTRUNE_SOURCE_DIR "/datas --seed 1 " +
                    arguments + " --frames " + times + " --out " + folder);
}

// Same size, and the same to the eye.
void expectLooksTheSame(const cDecodedPicture& now, const cDecodedPicture& reference)
{
    ASSERT_EQ(now.width, reference.width);
    ASSERT_EQ(now.height, reference.height);
    ASSERT_EQ(now.pixels.size(), reference.pixels.size());
    const double difference = meanDifference(now, reference);
    const double similarity = structuralSimilarity(now, reference);
    std::printf("  mean difference %.4f levels, similarity %.5f\n", difference, similarity);
    EXPECT_GE(similarity, leastSimilarity);
    EXPECT_LT(difference, mostSoftDifference);
}
}  // namespace

TEST(PictureKept, EveryCutLooksAsItDidBeforeTheSpeedWork)
{
    std::vector<int> times;
    for (const cCutFrame& frame : cutFrames) times.push_back(frame.ms);
    for (const bool fullLayers : {false, true}) {
        cTempFolder folder;
        const cRun run =
            render(times, std::string("--size 480x270 --fps 10") + (fullLayers ? " --full-layers" : ""), folder.path);
        ASSERT_EQ(run.status, 0) << run.output;
        for (const cCutFrame& frame : cutFrames) {
            SCOPED_TRACE(testing::Message()
                         << frame.ms << " ms, " << frame.shows << (fullLayers ? ", every layer at full size" : ""));
            const cDecodedPicture before = decoded(KESTRUNE_SOURCE_DIR "/tests/data/cuts/" + frameName(frame.ms));
            const cDecodedPicture now = decoded(folder.file(frameName(frame.ms)));
            ASSERT_EQ(now.width, before.width);
            ASSERT_EQ(now.height, before.height);
            ASSERT_EQ(now.pixels.size(), before.pixels.size());
            const double difference = meanDifference(now, before);
            std::printf("%6d ms  %-40s mean difference %.4f levels\n", frame.ms, frame.shows, difference);
            if (frame.kept == cKept::sameBytes) {
                EXPECT_TRUE(now.pixels == before.pixels) << "mean difference " << difference;
            } else if (frame.kept == cKept::soft && !fullLayers) {
                expectLooksTheSame(now, before);
            } else {
                EXPECT_LT(difference, mostRoundingDifference);
            }
        }
    }
}

// At the size the player is measured at, frames well inside the scenes with soft layers (the
// cube field, the credits' cloud grown, the finale with the greetings in, the fade) look as
// when every layer is drawn at full size.
TEST(PictureKept, SoftLayersDrawnSmallerLookAsAtFullSize)
{
    const std::vector<int> times = {40000,  96000,  100000, 104500, 110000, 117000,
                                    143500, 146000, 150500, 155000, 159500};
    // The clouds are simulated at a fixed rate whatever the frame rate, so few frames are drawn.
    const std::string arguments = "--size 1280x720 --fps 1 --from 35550";
    cTempFolder smaller, full;
    const cRun smallerRun = render(times, arguments, smaller.path);
    ASSERT_EQ(smallerRun.status, 0) << smallerRun.output;
    const cRun fullRun = render(times, arguments + " --full-layers", full.path);
    ASSERT_EQ(fullRun.status, 0) << fullRun.output;
    for (int ms : times) {
        SCOPED_TRACE(testing::Message() << ms << " ms");
        std::printf("%6d ms\n", ms);
        expectLooksTheSame(decoded(smaller.file(frameName(ms))), decoded(full.file(frameName(ms))));
    }
}

// The measure itself: 1 only for the same picture, near 1 for a change under one level,
// far below for a picture whose detail is gone.
TEST(PictureKept, SimilarityTellsALostDetailFromRounding)
{
    cDecodedPicture fine;
    fine.width = 64;
    fine.height = 48;
    fine.components = 3;
    fine.format = GL_RGB;
    for (int row = 0; row < fine.height; ++row) {
        for (int column = 0; column < fine.width; ++column) {
            const unsigned char level = ((row / 2 + column / 2) % 2) ? 200 : 40;
            fine.pixels.insert(fine.pixels.end(), {level, static_cast<unsigned char>(column * 4), 90});
        }
    }
    cDecodedPicture rounded = fine, smoothed = fine, onlyRed = fine;
    for (std::size_t i = 0; i < rounded.pixels.size(); i += 7) ++rounded.pixels[i];
    for (std::size_t i = 0; i < smoothed.pixels.size(); i += 3) smoothed.pixels[i] = 120;
    for (std::size_t i = 0; i < onlyRed.pixels.size(); i += 3) onlyRed.pixels[i] = 255 - onlyRed.pixels[i];
    struct cCase {
        const char* what;
        const cDecodedPicture& other;
        double least;
        double most;
    };
    const cCase cases[] = {
        {"the same picture", fine, 1.0, 1.0},
        {"a level more in some channels", rounded, 0.99, 1.0},
        {"the red pattern smoothed away", smoothed, 0.0, 0.5},
        {"the red pattern inverted, the other channels kept", onlyRed, -1.0, 0.0},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double similarity = structuralSimilarity(c.other, fine);
        EXPECT_GE(similarity, c.least);
        EXPECT_LE(similarity, c.most);
    }
}
