// The demo's run: window, music, loading, then frames on the clock until the end or a stop.
#include "app/music.h"
#include "app/timer.h"
#include "app/window.h"
#include "engine/demo.h"

bool cDemo::run(cWindowProc windowProc)
{
    window = new cWindow();
    if (!window->create("Kestrune demo", windowProc, width, height, fullscreen, refreshRate)) return false;
    music = new cMusic();
    music->init(musicFile);
    loadData();
    music->play();

    // Time 0 is the moment right after the music started; the picture never waits for it.
    cTimer timer;
    timer.reset();
    float t = timer.elapsed();
    while (!(t > length) && !stopRequested) {
        t = timer.elapsed();
        window->handleEvents();
        renderFrame(t);
        window->swapBuffers();
        t = timer.elapsed();
    }
    music->stop();
    window->destroy();
    return true;
}
