// Entry point: find the assets, configure the one demo object with the script, run it.
#include <cstdio>
#include <string>

#include <SDL.h>

#include "app/data_location.h"
#include "app/script.h"
#include "app/window.h"
#include "engine/main_demo.h"
#include "engine/messages.h"

namespace {
cMainDemo demo;

void windowProc(const cWindowEvent& event)
{
    if ((event.kind == cWindowEvent::cKind::keyDown && event.escape) || event.kind == cWindowEvent::cKind::close) {
        demo.stop();
    }
}

void showBox(const std::string& text, const std::string& caption)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}
}

int main(int, char**)
{
    setMessageBox(showBox);
    std::string error;
    if (!enterAssetFolderParent(demo.dataFolder, error)) std::fprintf(stderr, "kestrune: %s\n", error.c_str());
    demo.setDisplayMode(800, 600, 0, false);
    addTimeline(demo);
    const bool ran = demo.run(windowProc);
    SDL_Quit();
    return ran ? 0 : 1;
}
