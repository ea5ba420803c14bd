// SPDX-License-Identifier: MIT
#include "engine/benchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numeric>

#include "engine/demo.h"
#include "engine/part.h"

// Each layer-1 part opens a scene, its length clipped to the demo's end. With splitLongerThan
// 30000, a part from 10000 to 50000 ms also gets a "mid" row at 30000.
std::vector<cSceneStart> sceneStarts(cDemo& demo, float splitLongerThan)
{
    std::vector<cSceneStart> list;
    for (const cPart* part : demo.parts) {
        if (part->layer != 1) continue;
        list.push_back({part->start, partName(*part)});
        const float end = std::min(part->end, demo.length);
        if (splitLongerThan > 0.0f && end - part->start > splitLongerThan) {
            list.push_back({(part->start + end) * 0.5f, partName(*part) + " mid"});
        }
    }
    // Stable, so scenes starting at the same time keep the order of registration. summarizeFrames'
    // binary search needs this order.
    std::stable_sort(list.begin(), list.end(),
                     [](const cSceneStart& a, const cSceneStart& b) { return a.start < b.start; });
    // selectParts clears and refills the demo's active list and returns it sorted by layer, so the
    // first part above layer 0 is the lowest such layer live at time 0.
    if (list.empty() || list.front().start > 0.0f) {
        for (const cPart* part : demo.selectParts(0.0f)) {
            if (part->layer > 0) {
                list.insert(list.begin(), {0.0f, partName(*part)});
                break;
            }
        }
    }
    return list;
}

namespace {

// Sorts the values; the middle one, or the mean of the middle two.
double median(std::vector<double>& values)
{
    // Callers pass only non-empty vectors, so the middle index always exists.
    std::sort(values.begin(), values.end());
    const std::size_t count = values.size();
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2.0;
}

// The figures of one row's frames, in the order they were presented.
cFrameFigures figuresOf(const std::string& name, const std::vector<cFrameSample>& frames)
{
    cFrameFigures figures;
    figures.name = name;
    figures.frames = frames.size();
    // An empty row keeps its zero figures, which also keeps the front() and max_element calls
    // below off empty input.
    if (frames.empty()) return figures;
    figures.start = frames.front().time;
    figures.firstMs = frames.front().milliseconds;
    figures.firstProcessorMs = frames.front().processorMs;
    std::vector<double> sorted;
    sorted.reserve(frames.size());
    // The same buffer is reused: processor times first, then wall-clock times, which stay sorted
    // for the percentile and the 1 % low below.
    for (const cFrameSample& frame : frames) sorted.push_back(frame.processorMs);
    figures.medianProcessorMs = median(sorted);
    sorted.clear();
    for (const cFrameSample& frame : frames) sorted.push_back(frame.milliseconds);
    figures.medianMs = median(sorted);
    const std::size_t count = sorted.size();
    // Nearest rank: with 150 frames, ceil(148.5) = 149, so the 149th smallest (index 148). The max
    // with 1 keeps a one-frame row at index 0.
    const std::size_t p99Rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(count)));
    figures.p99Ms = sorted[std::max<std::size_t>(p99Rank, 1) - 1];
    const double total = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    figures.fps = total > 0.0 ? 1000.0 * static_cast<double>(count) / total : 0.0;
    // One frame for fewer than 200, two for 200 to 299. For example, slowest frames of 40 and 60
    // ms give 1000 * 2 / 100 = 20 fps.
    const std::size_t slowest = std::max<std::size_t>(count / 100, 1);
    const double slowestTotal = std::accumulate(sorted.end() - static_cast<std::ptrdiff_t>(slowest), sorted.end(), 0.0);
    figures.lowFps = slowestTotal > 0.0 ? 1000.0 * static_cast<double>(slowest) / slowestTotal : 0.0;
    // Searched in presentation order, so among equal maxima the earliest frame gives worstAt.
    const auto worst = std::max_element(frames.begin(), frames.end(), [](const cFrameSample& a, const cFrameSample& b) {
        return a.milliseconds < b.milliseconds;
    });
    figures.worstMs = worst->milliseconds;
    figures.worstAt = worst->time;
    // The first frame is left out because a scene's start shows there and is reported as firstMs.
    figures.slowFrames =
        static_cast<std::size_t>(std::count_if(frames.begin() + 1, frames.end(), [&](const cFrameSample& frame) {
            return frame.milliseconds > 2.0 * figures.medianMs;
        }));
    return figures;
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// The text is written into a 512-byte stack buffer and returned as a string.
std::string format(const char* pattern, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(line, sizeof line, pattern, arguments);
    va_end(arguments);
    return line;
}

std::string jsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += format("\\u%04x", c);
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Times are stored in ms and written as seconds, hence the division by 1000.
std::string jsonRow(const cFrameFigures& row)
{
    return format(
        "{\"name\": %s, \"start_s\": %.3f, \"frames\": %zu, \"median_ms\": %.3f, \"p99_ms\": %.3f, "
        "\"fps\": %.2f, \"low_1pct_fps\": %.2f, \"worst_ms\": %.3f, \"worst_at_s\": %.3f, "
        "\"first_ms\": %.3f, \"over_twice_median\": %zu, \"median_processor_ms\": %.3f, "
        "\"first_processor_ms\": %.3f}",
        jsonString(row.name).c_str(), row.start / 1000.0, row.frames, row.medianMs, row.p99Ms, row.fps, row.lowFps,
        row.worstMs, row.worstAt / 1000.0, row.firstMs, row.slowFrames, row.medianProcessorMs, row.firstProcessorMs);
}

std::string tableRow(const cFrameFigures& row)
{
    return format("%-18s %7.2f %7zu %8.2f %8.2f %7.1f %8.1f %8.2f %8.2f %8.2f %6zu %8.2f %8.2f\n", row.name.c_str(),
                  row.start / 1000.0, row.frames, row.medianMs, row.p99Ms, row.fps, row.lowFps, row.worstMs,
                  row.worstAt / 1000.0, row.firstMs, row.slowFrames, row.medianProcessorMs, row.firstProcessorMs);
}

}  // namespace

cBenchmarkResult summarizeFrames(const std::vector<cSceneStart>& scenes, const std::vector<cFrameSample>& samples)
{
    cBenchmarkResult result;
    std::vector<std::vector<cFrameSample>> filed(scenes.size());
    for (const cFrameSample& sample : samples) {
        // upper_bound finds the first scene starting after the sample. The one before it is the
        // last started at or before. Scenes at 0, 12000 and 30000 file a sample at 15000 under
        // index 1.
        const auto after = std::upper_bound(scenes.begin(), scenes.end(), sample.time,
                                            [](float time, const cSceneStart& scene) { return time < scene.start; });
        // Before the first scene's start (a timeline opening on a gap) counts with the first.
        const std::size_t scene = after == scenes.begin() ? 0 : static_cast<std::size_t>(after - scenes.begin()) - 1;
        // With no scenes, index 0 is past the end of filed, so the sample goes only into the
        // overall row.
        if (scene < filed.size()) filed[scene].push_back(sample);
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // A scene that showed no frame gets no row, so rows and scenes need not line up by index.
        if (!filed[i].empty()) result.scenes.push_back(figuresOf(scenes[i].name, filed[i]));
    }
    result.overall = figuresOf("overall", samples);
    return result;
}

std::string benchmarkTable(const cBenchmarkSetup& setup, const cBenchmarkResult& result)
{
    std::string text = format("kestrune benchmark: %s\n", setup.build.c_str());
    text += format("renderer: %s\n", setup.renderer.c_str());
    text +=
        format("window %dx%d, picture %dx%d, vsync off, music %s; demo time %.2f s to %.2f s%s\n", setup.windowWidth,
               setup.windowHeight, setup.pictureWidth, setup.pictureHeight, setup.music ? "heard" : "muted",
               setup.from / 1000.0, setup.to / 1000.0, setup.stopped ? ", stopped early" : "");
    // The memory line is printed only when the figure is known; the JSON below always writes it, 0
    // included.
    if (setup.peakResidentMb > 0.0) text += format("resident memory high-water mark: %.1f MB\n", setup.peakResidentMb);
    // Two header lines: names, then units, padded to the same widths as tableRow's columns.
    text += format("%-18s %7s %7s %8s %8s %7s %8s %8s %8s %8s %6s %8s %8s\n", "scene", "from s", "frames", "median",
                   "p99", "fps", "1% low", "worst", "at s", "first", ">2x", "cpu med", "cpu 1st");
    text += format("%-18s %7s %7s %8s %8s %7s %8s %8s %8s %8s %6s %8s %8s\n", "", "", "", "ms", "ms", "", "fps", "ms",
                   "", "ms", "med", "ms", "ms");
    for (const cFrameFigures& row : result.scenes) text += tableRow(row);
    text += tableRow(result.overall);
    // The score is the overall row's fps: the frame count over the summed frame times.
    text += format("score: %.1f (frames per second over the whole run)\n", result.overall.fps);
    text +=
        "cpu: processor time of all the program's threads per frame; other programs sway it far less than the "
        "wall-clock columns\n";
    return text;
}

std::string benchmarkJson(const cBenchmarkSetup& setup, const cBenchmarkResult& result)
{
    std::string text = "{\n";
    text += "  \"build\": " + jsonString(setup.build) + ",\n";
    text += "  \"renderer\": " + jsonString(setup.renderer) + ",\n";
    text += format("  \"window\": [%d, %d],\n  \"picture\": [%d, %d],\n", setup.windowWidth, setup.windowHeight,
                   setup.pictureWidth, setup.pictureHeight);
    text +=
        format("  \"from_s\": %.3f,\n  \"to_s\": %.3f,\n  \"music\": %s,\n  \"stopped\": %s,\n", setup.from / 1000.0,
               setup.to / 1000.0, setup.music ? "true" : "false", setup.stopped ? "true" : "false");
    text += format("  \"peak_resident_mb\": %.1f,\n", setup.peakResidentMb);
    text += format("  \"score\": %.2f,\n", result.overall.fps);
    text += "  \"overall\": " + jsonRow(result.overall) + ",\n";
    text += "  \"scenes\": [";
    for (std::size_t i = 0; i < result.scenes.size(); ++i) {
        // Commas go only between rows, so with no scenes the array closes as an empty pair of
        // brackets.
        text += (i ? ",\n    " : "\n    ") + jsonRow(result.scenes[i]);
    }
    text += "\n  ]\n}\n";
    return text;
}
