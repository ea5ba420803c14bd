// SPDX-License-Identifier: MIT
#pragma once
// The benchmark's figures: every presented frame's duration, filed under the scene it showed,
// summed up per scene as people compare GL machines (median, 99th percentile, frames per
// second, 1 % low, the worst frame and when it came) and written as a table or as JSON.
#include <cstddef>
#include <string>
#include <vector>

class cDemo;

// Told of every frame the run presents; the platform times them with its own clock.
class cFrameWatch {
public:
    virtual ~cFrameWatch() = default;
    // The clock starts: everything is loaded and set up, the first frame comes next.
    virtual void begin() = 0;
    // A frame drawn for demo time `time` (ms) has been presented.
    virtual void presented(float time) = 0;
};

struct cFrameSample {
    float time;           // demo time the frame showed, ms
    double milliseconds;  // since the previous frame was presented (or the clock started)
    // The processor time all the process's threads (the rasteriser's too) spent meanwhile:
    // far less swayed than the wall clock by other programs on the machine.
    double processorMs = 0.0;
};

// Where a scene starts on the timeline, and its name.
struct cSceneStart {
    float start;
    std::string name;
};

// A scene starts wherever a layer-1 part starts and is named after it; a scene longer than
// `splitLongerThan` ms (0: none) gets a second row from its middle, named "<scene> mid". What
// the production opens with before its first scene is named after its lowest layer above 0.
std::vector<cSceneStart> sceneStarts(cDemo& demo, float splitLongerThan = 0.0f);

struct cFrameFigures {
    std::string name;
    float start = 0.0f;  // demo ms of the row's first frame
    std::size_t frames = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;   // nearest rank: 99 % of the frames took no longer
    double fps = 0.0;     // frames over the time they took together
    double lowFps = 0.0;  // "1 % low": the frame rate of the slowest 1 % (at least one frame)
    double worstMs = 0.0;
    float worstAt = 0.0f;        // demo ms of the worst frame
    double firstMs = 0.0;        // the row's first frame: a scene's start shows here
    std::size_t slowFrames = 0;  // after the first, the frames over twice the median
    double medianProcessorMs = 0.0;
    double firstProcessorMs = 0.0;
};

struct cBenchmarkResult {
    std::vector<cFrameFigures> scenes;  // the scenes that showed at least one frame, in time order
    cFrameFigures overall;              // every frame, as one row named "overall"
};

// Files each sample under the last scene started at or before its time.
cBenchmarkResult summarizeFrames(const std::vector<cSceneStart>& scenes, const std::vector<cFrameSample>& samples);

// What the table's header says about the run.
struct cBenchmarkSetup {
    std::string renderer;  // the GL's renderer and version
    std::string build;     // program version and build type
    int windowWidth = 0;
    int windowHeight = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    float from = 0.0f;  // demo ms
    float to = 0.0f;
    bool music = false;
    bool stopped = false;         // ended early by the viewer or a signal
    double peakResidentMb = 0.0;  // the process's resident high-water mark, 0 when unknown
};

std::string benchmarkTable(const cBenchmarkSetup& setup, const cBenchmarkResult& result);
std::string benchmarkJson(const cBenchmarkSetup& setup, const cBenchmarkResult& result);
