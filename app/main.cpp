// Entry point: read the command line, find the assets, configure the one demo object with the
// script, run it.
#include <cstdio>
#include <optional>
#include <string>

#include <SDL.h>

#include "app/data_location.h"
#include "app/dialog.h"
#include "app/display_modes.h"
#include "app/faults.h"
#include "app/music.h"
#include "app/options.h"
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

int main(int argc, char** argv)
{
    // Bad arguments are said before any dialog or window opens.
    const cParsedCommandLine commandLine = parsePlayerCommandLine(argc, argv);
    switch (commandLine.action) {
    case cParsedCommandLine::cAction::fail:
        report(cSeverity::error, "kestrune", commandLine.text + " (see --help)");
        return 2;
    case cParsedCommandLine::cAction::help:
    case cParsedCommandLine::cAction::version:
        std::fputs(commandLine.text.c_str(), stdout);
        return 0;
    case cParsedCommandLine::cAction::run:
        break;
    }
    // Ours before SDL's: SDL then posts no quit event of its own, and a signal in the dialog or
    // the loading is seen too.
    installStopSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
        return stopSignalStatus();
    }
    demo.dataFolder = locateDataFolder(commandLine.options.dataFolder, "kestrune");
    demo.setDisplayMode(choice->width, choice->height, choice->refreshRate, choice->fullscreen);
    demo.frame.aspect = commandLine.options.aspect;
    addTimeline(demo);
    demo.window = new cWindow(windowProc);
    demo.music = new cMusic();
    cTimer clock;
    const bool ran = demo.run(clock);
    SDL_Quit();
    if (stopSignal()) return stopSignalStatus();
    return ran ? 0 : 1;
}
