// Frame time per timeline segment at the given sizes, as median and 95th percentile, beside a
// floor measured in the same run (a frame that only clears). Renders offscreen with glFinish
// after every frame so the figures are the GL's real work, not queueing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL.h>

#include "app/data_location.h"
#include "app/script.h"
#include "app/window.h"
#include "engine/main_demo.h"
#include "resources/frame_target.h"

namespace {

const float cuts[] = {0, 10850, 35550, 47400, 71110, 82096, 94081, 118051, 142022, 162000};
const char* segmentNames[] = {"logo",          "acid tunnel",  "cube field", "mesh flight 1", "mesh flight 2",
                              "pyramids",      "credits",      "tunnel 2",   "finale"};
constexpr int framesPerSegment = 40;

struct cFigures {
    double median;
    double p95;
};

cFigures figures(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[std::min(samples.size() - 1, samples.size() * 95 / 100)]};
}

template <typename Draw>
double timeFrame(Draw draw)
{
    const auto begin = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

void measure(int width, int height)
{
    cMainDemo demo(1);
    demo.setDisplayMode(width, height, 0, false);
    addTimeline(demo);
    demo.window = new cWindow();
    cFrameTarget target;
    std::string error;
    if (!demo.window->create("Kestrune bench", nullptr, 64, 64, false, 0) || !target.create(width, height, error)) {
        std::fprintf(stderr, "bench_frames: no GL context: %s\n", error.c_str());
        std::exit(1);
    }
    demo.window->width = width;
    demo.window->height = height;
    demo.window->setProjection();
    demo.loadData();

    std::vector<double> floorSamples;
    for (int i = 0; i < framesPerSegment; ++i) {
        floorSamples.push_back(timeFrame([] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }));
    }
    const cFigures floor = figures(floorSamples);
    std::printf("\n%dx%d, floor (clear only): median %.2f ms\n", width, height, floor.median);
    std::printf("%-14s %10s %10s %8s %8s\n", "segment", "median ms", "p95 ms", "fps", "x floor");
    for (std::size_t s = 0; s + 1 < std::size(cuts); ++s) {
        // Frames at 60 fps from the segment's start, so particle systems evolve as in the demo.
        std::vector<double> samples;
        for (int i = 0; i < framesPerSegment * 2; ++i) {
            const float time = cuts[s] + 1000.0f / 60.0f * static_cast<float>(i);
            const double ms = timeFrame([&] { demo.renderFrame(time); });
            if (i >= framesPerSegment) samples.push_back(ms);
        }
        const cFigures f = figures(samples);
        std::printf("%-14s %10.2f %10.2f %8.1f %8.1f\n", segmentNames[s], f.median, f.p95, 1000.0 / f.median,
                    f.median / floor.median);
    }
    demo.window->destroy();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    if (!enterAssetFolderParent("datas", error)) std::fprintf(stderr, "bench_frames: %s\n", error.c_str());
    std::vector<std::pair<int, int>> sizes = {{800, 600}, {1280, 720}};
    if (argc == 2) {
        int w = 0, h = 0;
        if (std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
            std::fprintf(stderr, "usage: bench_frames [WxH]\n");
            return 2;
        }
        sizes = {{w, h}};
    }
    for (const auto& [w, h] : sizes) measure(w, h);
    SDL_Quit();
    return 0;
}
