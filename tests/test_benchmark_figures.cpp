// SPDX-License-Identifier: MIT
// The benchmark's arithmetic: frames filed under their scenes, the figures of each scene and
// of the whole run, and what the table and the JSON file say.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/benchmark.h"
#include "engine/demo.h"
#include "engine/part.h"

namespace {
// Checks the benchmark's pure functions. summarizeFrames files frame samples under scene starts
// and works out the figures of each scene and of the whole run; sceneStarts derives those starts
// from a demo's timeline; benchmarkTable and benchmarkJson format one setup and its result. cScene
// and cOpener are empty parts that only give partName two different names. frames spaces its
// samples 10 ms apart in demo time, so the time of the worst frame can be worked out in advance.
class cScene final : public cPart {
public:
    void draw(const cFrameInput&) override {}
};
class cOpener final : public cPart {
public:
    void draw(const cFrameInput&) override {}
};

// Frames of the given durations, one every 10 ms of demo time from `from`.
std::vector<cFrameSample> frames(float from, const std::vector<double>& milliseconds)
{
    std::vector<cFrameSample> samples;
    for (const double duration : milliseconds)
        samples.push_back({from + 10.0f * static_cast<float>(samples.size()), duration});
    return samples;
}
}  // namespace

TEST(BenchmarkFigures, OneScenesFramesGiveItsFigures)
{
    // 198 frames of 5 ms, then one of 50 ms and one of 30 ms: 1070 ms in all, so the fps is
    // 1000*200/1070. The 50 ms frame is sample 198, at 198*10 = 1980 ms.
    std::vector<double> twoHundred(198, 5.0);
    twoHundred.push_back(50.0);
    twoHundred.push_back(30.0);
    // Odd count: 80 ms over five frames gives 62.5 fps, the sorted middle is 10, the lone 40 ms
    // frame gives lowFps 25, and it is the third sample, at 20 ms. Even count: sorted 2, 4, 6, 8
    // gives a median of (4+6)/2 = 5, 20 ms gives 200 fps, and the slowest frame gives 1000/8 =
    // 125.
    const struct {
        const char* what;
        std::vector<double> milliseconds;
        double median, p99, fps, lowFps, worst;
        float worstAt;
        double first;
        std::size_t slow;
    } cases[] = {
        {"one frame", {20.0}, 20.0, 20.0, 50.0, 50.0, 20.0, 0.0f, 20.0, 0},
        {"odd count, a hitch",
         {10.0, 10.0, 40.0, 10.0, 10.0},
         10.0,
         40.0,
         1000.0 * 5 / 80.0,
         25.0,
         40.0,
         20.0f,
         10.0,
         1},
        {"even count averages the middle two", {4.0, 8.0, 6.0, 2.0}, 5.0, 8.0, 200.0, 125.0, 8.0, 10.0f, 4.0, 0},
        {"a slow first frame is not counted as slow",
         {50.0, 10.0, 10.0},
         10.0,
         50.0,
         1000.0 * 3 / 70.0,
         20.0,
         50.0,
         0.0f,
         50.0,
         0},
        // 1 % of 200 frames is the slowest two, (50 + 30) / 2 ms; 99 % of them took 5 ms or less.
        {"1 % low of 200 frames", twoHundred, 5.0, 5.0, 1000.0 * 200 / 1070.0, 25.0, 50.0, 1980.0f, 5.0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A single scene starting at 0 takes every frame, so its row and the overall row must
        // carry the same figures.
        const cBenchmarkResult result = summarizeFrames({{0.0f, "scene"}}, frames(0.0f, c.milliseconds));
        ASSERT_EQ(result.scenes.size(), 1u);
        for (const cFrameFigures& row : {result.scenes.front(), result.overall}) {
            EXPECT_EQ(row.frames, c.milliseconds.size());
            EXPECT_DOUBLE_EQ(row.medianMs, c.median);
            EXPECT_DOUBLE_EQ(row.p99Ms, c.p99);
            EXPECT_NEAR(row.fps, c.fps, 1e-9);
            EXPECT_NEAR(row.lowFps, c.lowFps, 1e-9);
            EXPECT_DOUBLE_EQ(row.worstMs, c.worst);
            EXPECT_FLOAT_EQ(row.worstAt, c.worstAt);
            EXPECT_DOUBLE_EQ(row.firstMs, c.first);
            EXPECT_EQ(row.slowFrames, c.slow);
        }
        EXPECT_EQ(result.scenes.front().name, "scene");
        EXPECT_EQ(result.overall.name, "overall");
    }
}

TEST(BenchmarkFigures, FramesAreFiledUnderTheSceneTheyShowed)
{
    // The frame at 50 falls before every start and goes to first, as do 100 and 999.9; 2000 and
    // 2500 go to second. No frame lands between 1000 and 2000, and first's start becomes 50, its
    // earliest frame.
    const std::vector<cSceneStart> scenes = {{100.0f, "first"}, {1000.0f, "unseen"}, {2000.0f, "second"}};
    std::vector<cFrameSample> samples = {{50.0f, 1.0}, {100.0f, 2.0}, {999.9f, 3.0}, {2000.0f, 10.0}, {2500.0f, 20.0}};
    const cBenchmarkResult result = summarizeFrames(scenes, samples);
    // Before the first start counts with the first scene; a scene no frame showed has no row.
    ASSERT_EQ(result.scenes.size(), 2u);
    EXPECT_EQ(result.scenes[0].name, "first");
    EXPECT_EQ(result.scenes[0].frames, 3u);
    EXPECT_FLOAT_EQ(result.scenes[0].start, 50.0f);
    EXPECT_EQ(result.scenes[1].name, "second");
    EXPECT_EQ(result.scenes[1].frames, 2u);
    EXPECT_DOUBLE_EQ(result.scenes[1].firstMs, 10.0);
    EXPECT_FLOAT_EQ(result.scenes[1].worstAt, 2500.0f);
    EXPECT_EQ(result.overall.frames, 5u);
    // With no samples there are no scene rows.
    EXPECT_TRUE(summarizeFrames(scenes, {}).scenes.empty());
}

TEST(BenchmarkFigures, ScenesComeFromTheTimeline)
{
    cDemo demo;
    demo.setLength(40000.0f);
    demo.addPart(std::make_unique<cOpener>(), 0.0f, 40000.0f, 0);  // the clear: never named
    demo.addPart(std::make_unique<cOpener>(), 0.0f, 6000.0f, 3);
    // This part is added before the earlier one and runs past setLength's 40 s, yet the expected
    // starts come out in time order.
    demo.addPart(std::make_unique<cScene>(), 20000.0f, 50000.0f, 1);
    demo.addPart(std::make_unique<cScene>(), 5000.0f, 20000.0f, 1);
    const std::string opener = partName(cOpener());
    const std::string scene = partName(cScene());
    const struct {
        float splitLongerThan;
        std::vector<std::pair<float, std::string>> starts;
    } cases[] = {
        {0.0f, {{0.0f, opener}, {5000.0f, scene}, {20000.0f, scene}}},
        // The second scene ends with the demo, at 40 s: 20 s long, split at 30 s.
        {15000.0f, {{0.0f, opener}, {5000.0f, scene}, {20000.0f, scene}, {30000.0f, scene + " mid"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splitLongerThan);
        // A limit of 0 splits nothing. With 15000 only the 20 s scene is longer than the limit;
        // the scene from 5 s to 20 s lasts exactly 15 s and stays whole.
        const std::vector<cSceneStart> starts = sceneStarts(demo, c.splitLongerThan);
        ASSERT_EQ(starts.size(), c.starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            EXPECT_FLOAT_EQ(starts[i].start, c.starts[i].first);
            EXPECT_EQ(starts[i].name, c.starts[i].second);
        }
    }
}

TEST(BenchmarkFigures, TableAndJsonSayTheSameRun)
{
    cBenchmarkSetup setup;
    // The quotes and the backslash in the renderer's name test JSON escaping: each must come out
    // preceded by a backslash.
    setup.renderer = "llvmpipe \"quoted\"\\path";
    setup.build = "kestrune 1.0, Release build";
    setup.windowWidth = 1280;
    setup.windowHeight = 720;
    setup.pictureWidth = 960;
    setup.pictureHeight = 720;
    setup.from = 90000.0f;
    setup.to = 100000.0f;
    setup.peakResidentMb = 123.4;
    const cBenchmarkResult result =
        summarizeFrames({{90000.0f, "cCreditsCloud"}}, frames(90000.0f, {10.0, 20.0, 10.0}));
    const std::string table = benchmarkTable(setup, result);
    // The score 75.0 equals 1000*3/40, the frames per second of these three frames totalling 40
    // ms.
    for (const char* said :
         {"kestrune 1.0, Release build", "window 1280x720, picture 960x720", "vsync off", "music muted",
          "90.00 s to 100.00 s", "high-water mark: 123.4 MB", "cCreditsCloud", "overall", "score: 75.0"}) {
        EXPECT_NE(table.find(said), std::string::npos) << said << "\n" << table;
    }
    const std::string json = benchmarkJson(setup, result);
    // The JSON writes the score with two decimals where the table has one, and music as false
    // where the table says muted.
    for (const char* said : {"\"renderer\": \"llvmpipe \\\"quoted\\\"\\\\path\"", "\"window\": [1280, 720]",
                             "\"score\": 75.00", "\"peak_resident_mb\": 123.4", "\"name\": \"cCreditsCloud\"",
                             "\"frames\": 3", "\"worst_at_s\": 90.010", "\"music\": false"}) {
        EXPECT_NE(json.find(said), std::string::npos) << said << "\n" << json;
    }
}
