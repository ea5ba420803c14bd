// SPDX-License-Identifier: MIT
#include "app/benchmark.h"

#include <cstdio>
#include <ctime>

#include <GL/glew.h>

#include <SDL.h>

#include "app/options.h"
#include "app/process_memory.h"
#include "base/output_file.h"
#include "base/report.h"
#include "engine/demo.h"

namespace {
// A null answer from glGetString, as when no GL context is current, becomes "unknown", since a
// std::string cannot be built from a null pointer.
std::string glText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "unknown";
}
}  // namespace

void cBenchmarkWatch::begin()
{
    // This overwrites the header's "not reached" text, so a run stopped before this point still
    // prints a renderer line.
    renderer = glText(GL_RENDERER) + ", OpenGL " + glText(GL_VERSION);
    // A whole run at a few hundred frames a second, kept without growing mid-run.
    samples.reserve(200000);
    // Both baselines start here, so the first presented frame measures from the start of the run
    // and not from zero.
    last = SDL_GetPerformanceCounter();
    lastProcessor = processorMilliseconds();
}

void cBenchmarkWatch::presented(float time)
{
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double processor = processorMilliseconds();
    // One sample per present: the demo time, the wall time since the last present, and the
    // processor time since then. For example, 3,000,000 ticks on a 1,000,000,000 Hz counter give 3
    // ms.
    samples.push_back({time,
                       static_cast<double>(now - last) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()),
                       processor - lastProcessor});
    // Moving both baselines forward makes each sample cover only its own frame interval.
    last = now;
    lastProcessor = processor;
}

bool cBenchmarkWatch::finish(cDemo& demo, const cPlayerOptions& options) const
{
    cBenchmarkSetup setup;
    setup.renderer = renderer;
    setup.build = "kestrune " KESTRUNE_VERSION ", " KESTRUNE_BUILD_TYPE " build";
    setup.windowWidth = demo.frame.windowWidth;
    setup.windowHeight = demo.frame.windowHeight;
    setup.pictureWidth = demo.frame.width;
    setup.pictureHeight = demo.frame.height;
    setup.from = static_cast<float>(options.start);
    setup.to = demo.length;
    setup.music = options.benchmarkMusic;
    setup.stopped = demo.stopRequested;
    setup.peakResidentMb = peakResidentMegabytes();
    const cBenchmarkResult result = summarizeFrames(sceneStarts(demo), samples);
    std::fputs(benchmarkTable(setup, result).c_str(), stdout);
    std::fflush(stdout);
    // Without --benchmark-out, printing the table counts as success.
    if (options.benchmarkOut.empty()) return true;
    std::string error;
    if (writeWholeFile(options.benchmarkOut, benchmarkJson(setup, result), error)) return true;
    // On a failed write the file's error is reported and the caller gets false; the table has
    // already been printed.
    report(cSeverity::error, "", error);
    return false;
}

double processorMilliseconds()
{
    timespec now{};
    // This clock counts the processor time of all the process's threads. For example, tv_sec 2 and
    // tv_nsec 500000000 give 2500 ms.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}
