// Entry point: find the assets, configure the one demo object with the script, run it.
#include <optional>
#include <string>

#include <SDL.h>

#include "app/data_location.h"
#include "app/dialog.h"
#include "app/display_modes.h"
#include "app/music.h"
#include "app/timer.h"
#include "app/window.h"
#include "base/report.h"
#include "engine/main_demo.h"
#include "parts/script.h"

namespace {
cMainDemo demo;

void windowProc(const cWindowEvent& event)
{
    if ((event.kind == cWindowEvent::cKind::keyDown && event.escape) || event.kind == cWindowEvent::cKind::close) {
        demo.stop();
    }
}

// Errors also reach the viewer, who may have started the demo without a terminal.
void showBox(const std::string& subject, const std::string& text)
{
    const std::string line = subject.empty() ? text : subject + ": " + text;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", line.c_str(), nullptr);
}
}

int main(int, char**)
{
    setReportSink(showBox);
    std::string error;
    // The dialog comes before any window, GL context or audio device; Cancel leaves no trace.
    cModeList modes;
    if (!enumerateModes(modes, error)) {
        report(cSeverity::error, "", error);
        return 1;
    }
    const std::optional<cDialogChoice> choice = showDialog(modes);
    if (!choice) {
        SDL_Quit();
        return 0;
    }
    if (!enterAssetFolderParent(demo.dataFolder, error)) report(cSeverity::warning, "kestrune", error);
    demo.setDisplayMode(choice->width, choice->height, choice->refreshRate, choice->fullscreen);
    addTimeline(demo);
    demo.window = new cWindow(windowProc);
    demo.music = new cMusic();
    cTimer clock;
    const bool ran = demo.run(clock);
    SDL_Quit();
    return ran ? 0 : 1;
}
