// SPDX-License-Identifier: MIT
#include "engine/demo.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "base/report.h"
#include "draw/gl_state.h"
#include "draw/overlay.h"
#include "engine/benchmark.h"
#include "engine/part.h"
#include "engine/platform.h"
#include "math/random.h"

cDemo::cDemo() = default;
cDemo::~cDemo() = default;

void cDemo::setDisplayMode(int newWidth, int newHeight, int newRefreshRate, bool newFullscreen)
{
    width = newWidth;
    height = newHeight;
    refreshRate = newRefreshRate;
    fullscreen = newFullscreen;
}

bool cDemo::addPart(std::unique_ptr<cPart> part, float start, float end, int layer)
{
    if (!addPart(part.get(), start, end, layer)) return false;
    ownedParts.push_back(std::move(part));
    return true;
}

bool cDemo::addPart(cPart* part, float start, float end, int layer)
{
    if (!part) return false;
    part->start = start;
    part->end = end;
    part->layer = layer;
    part->owner = this;
    parts.push_back(part);
    return true;
}

const std::vector<cPart*>& cDemo::selectParts(float time)
{
    activeParts.clear();
    for (cPart* part : parts) {
        if (part->start <= time && time < part->end) activeParts.push_back(part);
    }
    // Insertion sort by layer: stable, so equal layers keep registration order, and in place.
    for (std::size_t i = 1; i < activeParts.size(); ++i) {
        cPart* part = activeParts[i];
        std::size_t j = i;
        for (; j > 0 && part->layer < activeParts[j - 1]->layer; --j) activeParts[j] = activeParts[j - 1];
        activeParts[j] = part;
    }
    return activeParts;
}

bool cDemo::renderFrame(float time)
{
    const std::vector<cPart*>& active = selectParts(time);
    frame.clearBars();
    frameTime = time;
    spectrum.restart(music, time);
    for (cPart* part : active) {
        part->prepare();
        checkGlErrors(*part, "prepare");
    }
    for (std::size_t i = 0; i < active.size(); ++i) {
        cPart* part = active[i];
        foldedLayers = 0;
        part->glState.apply();
        part->draw(cFrameInput(time, part->start, spectrum));
        checkGlErrors(*part, "draw");
        i += std::min(foldedLayers, active.size() - 1 - i);
    }
    return true;
}

std::vector<cLayerLook> cDemo::layersAfter(const cPart& part, std::size_t most)
{
    std::vector<cLayerLook> looks;
    auto next = std::find(activeParts.begin(), activeParts.end(), &part);
    if (next == activeParts.end()) return looks;
    for (++next; next != activeParts.end() && looks.size() < most; ++next) {
        cLayerLook look;
        if (!(*next)->look(cFrameInput(frameTime, (*next)->start, spectrum), look)) break;
        looks.push_back(look);
    }
    return looks;
}

bool cDemo::reportGlErrors(const cPart& part, const char* call)
{
    const std::string errors = takeGlErrors();
    if (errors.empty()) return false;
    // A fault in a part repeats every frame: one line says it, without a box in the way.
    if (std::find(partsWithGlErrors.begin(), partsWithGlErrors.end(), &part) != partsWithGlErrors.end()) return true;
    partsWithGlErrors.push_back(&part);
    const std::size_t row = std::find(parts.begin(), parts.end(), &part) - parts.begin() + 1;
    report(cSeverity::warning, partName(part) + " (row " + std::to_string(row) + ")",
           std::string(call) + " raised " + errors);
    return true;
}

void cDemo::checkGlErrors(const cPart& part, const char* call)
{
    // Asking the GL for its error flag waits for it, so only debug builds ask after every part.
#ifndef NDEBUG
    reportGlErrors(part, call);
#else
    (void)part;
    (void)call;
#endif
}

bool cDemo::run(cClock& clock)
{
    if (!window || !music) {
        report(cSeverity::error, "", "Error: the demo was started without a window or a soundtrack");
        return false;
    }
    // The files decode while the window and its GL context are made.
    startLoading();
    if (!window->create("Kestrune demo", width, height, fullscreen, refreshRate)) return false;
    resizeFrame(width, height);
    music->init(musicFile);
    if (!loadData() || !rehearse(static_cast<float>(playback.startTime()))) {
        window->destroy();
        return true;
    }
    playback.startPlaying(music);

    // The start time is the moment its first samples are heard; the picture follows the
    // sound from there, and without sound, or while it stalls, the clock runs alone. Each
    // frame shows the time heard when it appears: reading the clock, drawing and presenting
    // take time the sound goes on through.
    clock.reset();
    if (frameWatch) frameWatch->begin();
    float t = playback.time(clock.elapsed());
    while (!(t > length) && !stopRequested) {
        // After the keys, so a seek shows in this very frame.
        window->handleEvents();
        const double readAt = clock.elapsed();
        t = playback.time(readAt);
        renderFrame(t);
        window->swapBuffers();
        playback.presented(clock.elapsed() - readAt);
        if (frameWatch) frameWatch->presented(t);
    }
    music->stop();
    window->destroy();
    return true;
}

bool cDemo::rehearse(float from)
{
    // The set of parts changes only where a row starts or ends.
    std::vector<float> times = {from};
    for (const cPart* part : parts) {
        for (const float time : {part->start, part->end}) {
            if (time > from && time < length) times.push_back(time);
        }
    }
    std::sort(times.begin(), times.end());
    std::vector<std::vector<cPart*>> drawn;
    for (const float time : times) {
        if (loadingStopped()) return false;
        const std::vector<cPart*>& active = selectParts(time);
        if (std::find(drawn.begin(), drawn.end(), active) != drawn.end()) continue;
        drawn.push_back(active);
        // Into the back buffer, which the first frame of the show draws over whole.
        renderFrame(time);
    }
    // The driver makes its code as it draws: waited for here, not in the first frames.
    glFinish();
    for (cPart* part : parts) part->rewind();
    return !loadingStopped();
}

void cDemo::resizeFrame(int newWidth, int newHeight)
{
    if (newWidth <= 0 || newHeight <= 0) return;
    frame.setWindowSize(newWidth, newHeight);
}

bool cDemo::loadData()
{
    startLoading();
    const bool loaded =
        assets.load([this] { return loadingStopped(); }, [this](float fraction) { showProgress(fraction); });
    if (!loaded || loadingStopped()) return false;
    for (cPart* part : parts) part->setup();
    showProgress(1.0f);
    return !loadingStopped();
}

bool cDemo::loadingStopped()
{
    // Escape, the close button or a stop signal end the loading too, between two files.
    if (window) window->handleEvents();
    return stopRequested;
}

void cDemo::showProgress(float fraction)
{
    frame.clearBars();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScreenQuadCentered(nullptr, 0.5f, 0.5f, fraction, 0.2f, cVector3(1.0f, 1.0f, 1.0f), 0.0f, 0, 0);
    if (window) window->swapBuffers();
}

void cDemo::reseedRandom()
{
    if (fixedSeed) {
        randomSeed(*fixedSeed);
        return;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    randomSeed(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}
