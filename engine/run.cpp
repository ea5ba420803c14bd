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
    if (!window->create("Kestrune demo", width, height, fullscreen, refreshRate)) return false;
    frame = {width, height};
    frame.setProjection();
    music->init(musicFile);
    loadData();
    music->play();

    // Time 0 is the moment right after the music started; the picture never waits for it.
    clock.reset();
    float t = clock.elapsed();
    while (!(t > length) && !stopRequested) {
        t = clock.elapsed();
        window->handleEvents();
        renderFrame(t);
        window->swapBuffers();
        t = clock.elapsed();
    }
    music->stop();
    window->destroy();
    return true;
}
