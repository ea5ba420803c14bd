// SPDX-License-Identifier: MIT
// The demo's run: window, soundtrack, loading, then frames on the clock until the end or a stop.
#include <algorithm>
#include <vector>

#include <GL/glew.h>

#include "base/report.h"
#include "engine/benchmark.h"
#include "engine/demo.h"
#include "engine/part.h"
#include "engine/platform.h"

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
    playback.begin(music);

    // The start time is the moment its first samples are heard; the picture follows the
    // sound from there, and without sound, or while it stalls, the clock runs alone.
    clock.reset();
    if (frameWatch) frameWatch->begin();
    const auto now = [&] { return playback.time(clock.elapsed()); };
    float t = now();
    while (!(t > length) && !stopRequested) {
        // After the keys, so a seek shows in this very frame.
        window->handleEvents();
        t = now();
        renderFrame(t);
        window->swapBuffers();
        if (frameWatch) frameWatch->presented(t);
        t = now();
    }
    music->stop();
    window->destroy();
    return true;
}

void cDemo::resizeFrame(int newWidth, int newHeight)
{
    if (newWidth <= 0 || newHeight <= 0) return;
    frame.setWindowSize(newWidth, newHeight);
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
