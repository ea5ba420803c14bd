// Entry point: read the command line, find the assets, configure the one demo object with the
// script, run it.
#include <cstdio>
#include <optional>
#include <string>

#include <SDL.h>

#include "app/data_location.h"
#include "app/dialog.h"
#include "app/display_modes.h"
#include "app/options.h"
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

int main(int argc, char** argv)
{
    // Bad arguments are said before any dialog or window opens.
    const cParsedCommandLine commandLine = parsePlayerCommandLine(argc, argv);
    switch (commandLine.action) {
    case cParsedCommandLine::cAction::fail:
        std::fprintf(stderr, "kestrune: %s (see --help)\n", commandLine.text.c_str());
        return 2;
    case cParsedCommandLine::cAction::help:
    case cParsedCommandLine::cAction::version:
        std::fputs(commandLine.text.c_str(), stdout);
        return 0;
    case cParsedCommandLine::cAction::run:
        break;
    }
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
    demo.dataFolder = locateDataFolder(commandLine.options.dataFolder, "kestrune");
    demo.setDisplayMode(choice->width, choice->height, choice->refreshRate, choice->fullscreen);
    addTimeline(demo);
    const bool ran = demo.run(windowProc);
    SDL_Quit();
    return ran ? 0 : 1;
}
