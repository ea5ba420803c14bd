// Entry point: find the assets, configure the one demo object with the script, run it.
#include <cstdio>
#include <optional>
#include <string>

#include <SDL.h>

#include "app/data_location.h"
#include "app/dialog.h"
#include "app/display_modes.h"
#include "parts/script.h"
#include "app/window.h"
#include "engine/main_demo.h"
#include "base/report.h"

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
    // The dialog comes before any window, GL context or audio device; Cancel leaves no trace.
    cModeList modes;
    if (!enumerateModes(modes, error)) {
        showMessage(error, "Error");
        return 1;
    }
    const std::optional<cDialogChoice> choice = showDialog(modes);
    if (!choice) {
        SDL_Quit();
        return 0;
    }
    if (!enterAssetFolderParent(demo.dataFolder, error)) std::fprintf(stderr, "kestrune: %s\n", error.c_str());
    demo.setDisplayMode(choice->width, choice->height, choice->refreshRate, choice->fullscreen);
    addTimeline(demo);
    const bool ran = demo.run(windowProc);
    SDL_Quit();
    return ran ? 0 : 1;
}
