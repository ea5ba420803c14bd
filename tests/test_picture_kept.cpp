// SPDX-License-Identifier: MIT
// The production's frames around every cut against the pictures it drew before its drawing
// was made faster (tests/data/cuts, rendered with the same arguments): speed must not show.
// A scene whose drawing is unchanged gives the same bytes; one drawn another way may differ by
// rounding only, under half a level of 255 on average. Cuts whose picture was changed on
// purpose since (the tunnels' seam, the orbit's last second, the eye's knot, the clouds timed
// from their part's start) were rendered anew with the same arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "resources/png_loader.h"
#include "tests/support/png_files.h"
#include "tests/support/run_command.h"

namespace {
struct cCutFrame {
    int ms;
    const char* shows;
    bool sameBytes;  // false where the scene's drawing changed
};

const cCutFrame cutFrames[] = {
    {1000, "logo", true},
    {11500, "logo over the acid tunnel", true},
    {20000, "acid tunnel", true},
    {36500, "cube field, blurred, interlaced", false},
    {44000, "cube field late", false},
    {48500, "structure flight", true},
    {60000, "structure flight", true},
    {71060, "structure flight under the next layer", true},
    {72500, "eye flight", true},
    {78000, "eye flight", true},
    {83000, "pyramids", true},
    {90000, "pyramids", true},
    {94085, "credits cloud over the pyramids", false},
    {95000, "credits cloud", false},
    {108000, "credits cloud", false},
    {118300, "maze tunnel under the credits", false},
    {119500, "maze tunnel", true},
    {130000, "maze tunnel", true},
    {142500, "finale", false},
    {147000, "finale with greetings", false},
    {152000, "finale with greetings", false},
    {158000, "finale", false},
    {161500, "finale's last frames", false},
};

// Mean difference over every channel, in levels of 255.
double meanDifference(const cDecodedPicture& a, const cDecodedPicture& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / static_cast<double>(a.pixels.size());
}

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
}  // namespace

TEST(PictureKept, EveryCutLooksAsItDidBeforeTheSpeedWork)
{
    cTempFolder folder;
    std::string times;
    for (const cCutFrame& frame : cutFrames) times += (times.empty() ? "" : ",") + std::to_string(frame.ms);
    const cRun run = runShell(KESTRUNE_BINARY_DIR "/kestrune-render --quiet --data " KESTRUNE_SOURCE_DIR
                                                  "/datas --size 480x270 --fps 10 --seed 1 --frames " +
                              times + " --out " + folder.path);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const cCutFrame& frame : cutFrames) {
        SCOPED_TRACE(testing::Message() << frame.ms << " ms, " << frame.shows);
        const cDecodedPicture before = decoded(KESTRUNE_SOURCE_DIR "/tests/data/cuts/" + frameName(frame.ms));
        const cDecodedPicture now = decoded(folder.file(frameName(frame.ms)));
        ASSERT_EQ(now.width, before.width);
        ASSERT_EQ(now.height, before.height);
        ASSERT_EQ(now.pixels.size(), before.pixels.size());
        const double difference = meanDifference(now, before);
        std::printf("%6d ms  %-40s mean difference %.4f levels\n", frame.ms, frame.shows, difference);
        if (frame.sameBytes) {
            EXPECT_TRUE(now.pixels == before.pixels) << "mean difference " << difference;
        } else {
            EXPECT_LT(difference, 0.5);
        }
    }
}
