// SPDX-License-Identifier: MIT
// Frame time per timeline segment at the given sizes, as median and 95th percentile, beside a
// floor measured in the same run (a frame that only clears). Renders offscreen with glFinish
// after every frame so the figures are the GL's real work, not queueing. The submit column is
// the time until renderFrame returns, before the rasteriser's work is waited for: the
// program's own work plus the driver's vertex processing and any read-back that waits for the
// picture. The process column is the processor time of all the process's threads (the
// rasteriser's included) per frame: on a loaded machine it still tells what a quiet one does,
// whose frame takes between half of it (both cores busy) and all of it. Start-up is the time
// from before the window opens to the first finished frame, beside decoding the same PNG files
// alone. Without arguments it runs at 64x48 (the program's own work) and the four sizes of the
// scaling table, then prints that table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <GL/glew.h>

#include <SDL.h>

#include "app/benchmark.h"
#include "app/data_location.h"
#include "app/window.h"
#include "engine/benchmark.h"
#include "engine/main_demo.h"
#include "engine/part.h"
#include "parts/cube_field.h"
#include "parts/script.h"
#include "resources/folder_scan.h"
#include "resources/frame_target.h"
#include "resources/png_loader.h"

namespace {

constexpr int framesPerSegment = 40;

// A scene longer than 15 s is measured in its middle too, where its particle clouds have grown
// and later layers (the greetings) have come in.
constexpr float splitLongerThan = 15000.0f;

struct cFigures {
    double median;
    double p95;
};

cFigures figures(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[std::min(samples.size() - 1, samples.size() * 95 / 100)]};
}

double since(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

struct cFrameTime {
    double submitted;  // until the draw calls returned
    double finished;   // until the GL finished them
    double processor;  // processor time of every thread meanwhile
};

template <typename Draw>
cFrameTime timeFrame(Draw draw)
{
    const double processorBegin = processorMilliseconds();
    const auto begin = std::chrono::steady_clock::now();
    draw();
    const double submitted = since(begin);
    glFinish();
    const double finished = since(begin);
    return {submitted, finished, processorMilliseconds() - processorBegin};
}

// Decoding alone, without upload or mip-maps: what loading the pictures cannot go below.
double decodeOnly(const std::string& folder)
{
    const auto begin = std::chrono::steady_clock::now();
    for (const std::string& name : listAssetNames(folder)) {
        if (!assetKinds(name).texture) continue;
        cDecodedPicture picture;
        std::string error;
        if (!decodePng(folder + "/" + name, defaultMaxPictureSide, picture, error)) {
            std::fprintf(stderr, "bench_frames: %s\n", error.c_str());
        }
    }
    return since(begin);
}

// Median finished frame time over the second half of twice framesPerSegment frames at 60 fps
// from `start`, so particle systems evolve as in the demo.
cFigures segmentFigures(cDemo& demo, float start, std::vector<double>* submitted, std::vector<double>* processor)
{
    std::vector<double> samples;
    for (int i = 0; i < framesPerSegment * 2; ++i) {
        const float time = start + 1000.0f / 60.0f * static_cast<float>(i);
        const cFrameTime frame = timeFrame([&] { demo.renderFrame(time); });
        if (i < framesPerSegment) continue;
        samples.push_back(frame.finished);
        if (submitted) submitted->push_back(frame.submitted);
        if (processor) processor->push_back(frame.processor);
    }
    return figures(samples);
}

// The cube field's frame time against its number of cubes: half, as made, and double.
void measureCubeCounts(cDemo& demo)
{
    auto row = std::find_if(demo.parts.begin(), demo.parts.end(),
                            [](cPart* part) { return dynamic_cast<cCubeField*>(part) != nullptr; });
    if (row == demo.parts.end()) return;
    cPart* made = *row;
    std::printf("cube field by cube count (the production has 80 x 80):\n");
    for (const auto& [columns, rows] : {std::pair{57, 56}, {80, 80}, {113, 113}}) {
        auto* field = new cCubeField(columns, rows);
        field->start = made->start;
        field->end = made->end;
        field->layer = made->layer;
        field->owner = made->owner;
        field->setup();
        *row = field;
        const cFigures f = segmentFigures(demo, made->start, nullptr, nullptr);
        std::printf("  %3d x %3d = %5d cubes: median %.2f ms, %.1f fps\n", columns, rows, columns * rows, f.median,
                    1000.0 / f.median);
        // The field is left alive, as the demo leaves its parts: parts are never deleted.
        *row = made;
    }
}

struct cSceneRow {
    std::string name;
    double median;
    double floor;
};

// Start-up, the floor and every segment at one size; returns each segment's median.
std::vector<cSceneRow> measure(int width, int height, const std::string& assets)
{
    // From before the window opens, as a process start would: window, context, loading and
    // the first finished frame.
    const auto begin = std::chrono::steady_clock::now();
    cMainDemo demo(1);
    demo.dataFolder = assets;
    demo.setDisplayMode(width, height, 0, false);
    addTimeline(demo);
    demo.startLoading();
    demo.window = new cWindow();
    cFrameTarget target;
    std::string error;
    if (!demo.window->create("Kestrune bench", 64, 64, false, 0) || !target.create(width, height, error)) {
        std::fprintf(stderr, "bench_frames: no GL context: %s\n", error.c_str());
        std::exit(1);
    }
    demo.frame.setWindowSize(width, height);
    const auto loadBegin = std::chrono::steady_clock::now();
    demo.loadData();  // the files have been decoding since before the window opened
    demo.renderFrame(0.0f);
    glFinish();
    const double loading = since(loadBegin);
    const double startUp = since(begin);
    const double decoding = decodeOnly(demo.dataFolder);

    std::vector<double> floorSamples;
    for (int i = 0; i < framesPerSegment; ++i) {
        floorSamples.push_back(timeFrame([] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }).finished);
    }
    const cFigures floor = figures(floorSamples);
    std::printf("\n%dx%d%s\n", width, height,
                width < 320 ? ": the program's own work (fill costs next to nothing at this size)" : "");
    std::printf(
        "start-up (window, loading, first frame): %.0f ms, of which loading to first frame %.0f ms; "
        "decoding the PNG files alone, one after another: %.0f ms\n",
        startUp, loading, decoding);
    std::printf("floor (clear only): median %.2f ms\n", floor.median);
    std::printf("%-14s %10s %10s %8s %8s %10s %12s\n", "segment", "median ms", "p95 ms", "fps", "x floor", "submit ms",
                "process ms");
    std::vector<cSceneRow> rows;
    for (const cSceneStart& segment : sceneStarts(demo, splitLongerThan)) {
        std::vector<double> submitSamples, processorSamples;
        const cFigures f = segmentFigures(demo, segment.start, &submitSamples, &processorSamples);
        std::printf("%-14s %10.2f %10.2f %8.1f %8.1f %10.2f %12.2f\n", segment.name.c_str(), f.median, f.p95,
                    1000.0 / f.median, f.median / floor.median, figures(submitSamples).median,
                    figures(processorSamples).median);
        rows.push_back({segment.name, f.median, floor.median});
    }
    if (width == 800) measureCubeCounts(demo);
    demo.window->destroy();
    return rows;
}

// Frames per second each scene must reach at a size, 0 where the size has no target: at
// 1280x720 the cube field is allowed 40, at 1920x1080 every scene must reach 60.
double targetFps(const std::string& scene, std::pair<int, int> size)
{
    if (size == std::pair{1280, 720}) return scene == partName(cCubeField(1, 1)) ? 40.0 : 60.0;
    if (size == std::pair{1920, 1080}) return 60.0;
    return 0.0;
}

// Every size side by side, as fps and multiple of that size's floor, with the 1280x720 and
// 1920x1080 targets marked met or missed.
void printScalingTable(const std::vector<std::pair<int, int>>& sizes,
                       const std::vector<std::vector<cSceneRow>>& results)
{
    std::printf("\nscaling: fps (multiple of the floor) per size; targets at 1280x720 and 1920x1080\n%-14s", "segment");
    for (const auto& [w, h] : sizes) std::printf(" %17s", (std::to_string(w) + "x" + std::to_string(h)).c_str());
    std::printf("   targets\n");
    for (std::size_t scene = 0; scene < results.front().size(); ++scene) {
        const std::string& name = results.front()[scene].name;
        std::printf("%-14s", name.c_str());
        std::string verdicts;
        for (std::size_t size = 0; size < sizes.size(); ++size) {
            const cSceneRow& row = results[size][scene];
            std::printf(" %8.1f (%5.1fx)", 1000.0 / row.median, row.median / row.floor);
            const double target = targetFps(name, sizes[size]);
            if (target > 0.0) {
                verdicts += "   " + std::to_string(sizes[size].second) + "p " +
                            std::to_string(static_cast<int>(target)) + " fps" +
                            (1000.0 / row.median >= target ? " met" : " MISSED");
            }
        }
        std::printf("%s", verdicts.c_str());
        if (sizes.front().first < 320) {
            std::printf("   own work %s", results.front()[scene].median < 1.0 ? "< 1 ms" : ">= 1 ms");
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string assets = locateDataFolder("", "bench_frames");
    // 64x48 first: where fill costs nothing, a frame's time is the program's own work and
    // the driver's vertex work. Then the scaling table's sizes.
    std::vector<std::pair<int, int>> sizes = {{64, 48}, {640, 480}, {800, 600}, {1280, 720}, {1920, 1080}};
    if (argc == 2) {
        int w = 0, h = 0;
        if (std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "usage: bench_frames [WxH]\n");
            return 2;
        }
        sizes = {{w, h}};
    }
    std::vector<std::vector<cSceneRow>> results;
    for (const auto& [w, h] : sizes) results.push_back(measure(w, h, assets));
    if (sizes.size() > 1) printScalingTable(sizes, results);
    SDL_Quit();
    return 0;
}
