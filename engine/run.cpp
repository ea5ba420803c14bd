// SPDX-License-Identifier: MIT
// The demo's run: window, soundtrack, loading, then frames on the clock until the end or a stop.
#include "base/report.h"
#include "engine/demo.h"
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
    if (!loadData()) {
        window->destroy();
        return true;
    }
    playback.begin(music);

    // The start time is the moment its first samples are heard; the picture follows the
    // sound from there, and without sound, or while it stalls, the clock runs alone. Each
    // frame shows the time heard when it appears: reading the clock, drawing and presenting
    // take time the sound goes on through.
    clock.reset();
    float t = playback.time(clock.elapsed());
    while (!(t > length) && !stopRequested) {
        // After the keys, so a seek shows in this very frame.
        window->handleEvents();
        const double readAt = clock.elapsed();
        t = playback.time(readAt);
        renderFrame(t);
        window->swapBuffers();
        playback.presented(clock.elapsed() - readAt);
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
