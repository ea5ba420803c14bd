// SPDX-License-Identifier: MIT
// The viewer's keys on the real platform, each iteration one key's whole work until the next
// picture is on screen: switching between window and full screen (until the window has its
// new size and a frame is swapped) and seeking 5 s (picture clock, music, and the first frame
// at the new time, finished). The target is under 100 ms for each. Afterwards it checks that
// the scenes' textures and programs survived every switch. Run under a display: xvfb-run -a bench_keys.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <GL/glew.h>

#include <SDL.h>

#include "app/data_location.h"
#include "app/music.h"
#include "app/window.h"
#include "engine/main_demo.h"
#include "parts/script.h"
#include "resources/shader.h"
#include "resources/texture.h"

namespace {
cMainDemo* demo = nullptr;
cWindow* window = nullptr;
cMusic* music = nullptr;
bool resized = false;

void windowProc(const cWindowEvent& event)
{
    if (event.kind != cWindowEvent::cKind::resize) return;
    demo->resizeFrame(event.width, event.height);
    resized = true;
}

// The whole production loaded in a 640x480 window, its music playing.
bool openDemo()
{
    if (demo) return true;
    demo = new cMainDemo();
    demo->dataFolder = locateDataFolder("", "bench_keys");
    addTimeline(*demo);
    window = new cWindow(windowProc);
    if (!window->create("Kestrune demo", 640, 480, false, 0)) return false;
    demo->window = window;
    demo->resizeFrame(640, 480);
    music = new cMusic();
    music->init(demo->musicFile);
    if (!demo->loadData()) return false;
    demo->playback.startPlaying(music);
    return true;
}

void fullScreenSwitch(benchmark::State& state)
{
    if (!openDemo()) {
        state.SkipWithError("no window");
        return;
    }
    double inSdl = 0.0;
    int unresized = 0;
    for (auto _ : state) {
        resized = false;
        const auto before = std::chrono::steady_clock::now();
        window->toggleFullscreen();
        inSdl += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        // Done when the window has taken its new size (or a second has passed without).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!resized && std::chrono::steady_clock::now() < giveUp) window->handleEvents();
        unresized += resized ? 0 : 1;
        demo->renderFrame(60000.0f);
        window->swapBuffers();
        glFinish();
    }
    if (window->fullscreen) window->toggleFullscreen();
    // The part spent in SDL's call: on X it waits for the window manager to answer.
    state.counters["sdl_ms"] = inSdl / static_cast<double>(state.iterations());
    state.counters["unresized"] = unresized;
}
BENCHMARK(fullScreenSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void seekFiveSeconds(benchmark::State& state)
{
    if (!openDemo()) {
        state.SkipWithError("no window");
        return;
    }
    // Back and forth across the whole timeline, so every scene is met right after a seek.
    double system = 0.0;
    double direction = 5000.0;
    for (auto _ : state) {
        demo->playback.seekBy(direction);
        const float t = demo->playback.time(system += 1000.0 / 60.0);
        if (t + direction > demoLength || t + direction < 0.0f) direction = -direction;
        demo->renderFrame(t);
        window->swapBuffers();
        glFinish();
    }
}
BENCHMARK(seekFiveSeconds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(64);

// The scenes' textures and programs are still living GL objects after all the switches.
void glStateKept(benchmark::State& state)
{
    if (!openDemo()) {
        state.SkipWithError("no window");
        return;
    }
    int alive = 0;
    int programs = 0;
    for (auto _ : state) {
        alive = 0;
        programs = 0;
        for (const auto& entry : demo->assets.textures())
            alive += entry.second && glIsTexture(entry.second->id) ? 1 : 0;
        for (const auto& entry : demo->assets.programs()) {
            if (!entry.second || !entry.second->valid()) continue;
            ++programs;
            alive += glIsProgramARB(entry.second->id) ? 1 : 0;
        }
    }
    const int objects = static_cast<int>(demo->assets.textures().size()) + programs;
    state.counters["objects"] = objects;
    state.counters["alive"] = alive;
    if (alive != objects) state.SkipWithError("GL objects lost");
}
BENCHMARK(glStateKept)->Iterations(1);
}  // namespace
