// The demo's run: window, soundtrack, loading, then frames on the clock until the end or a stop.
#include "base/report.h"
#include "engine/demo.h"
#include "engine/picture_clock.h"
#include "engine/platform.h"

bool cDemo::run(cClock& clock)
{
    if (!window || !music) {
        report(cSeverity::error, "", "Error: the demo was started without a window or a soundtrack");
        return false;
    }
    if (!window->create("Kestrune demo", width, height, fullscreen, refreshRate)) return false;
    frame.setWindowSize(width, height);
    music->init(musicFile);
    if (!loadData()) {
        window->destroy();
        return true;
    }
    music->play();

    // Time 0 is the moment the first samples are heard; the picture follows the sound from
    // there, and without sound, or while it stalls, the clock runs alone.
    clock.reset();
    cPictureClock picture;
    const auto now = [&] { return picture.follow(clock.elapsed(), music->heardPosition()); };
    float t = now();
    while (!(t > length) && !stopRequested) {
        t = now();
        window->handleEvents();
        renderFrame(t);
        window->swapBuffers();
        t = now();
    }
    music->stop();
    window->destroy();
    return true;
}
