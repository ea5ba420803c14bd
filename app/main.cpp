// SPDX-License-Identifier: MIT
// Entry point: read the command line, take the mode from the dialog or from the options alone,
// find the assets, configure the one demo object with the script, run it.
#include <cstdio>
#include <optional>
#include <string>

#include <SDL.h>

#include "app/benchmark.h"
#include "app/console.h"
#include "app/data_location.h"
#include "app/dialog.h"
#include "app/display_modes.h"
#include "app/faults.h"
#include "app/music.h"
#include "app/options.h"
#include "app/process_memory.h"
#include "app/timer.h"
#include "app/window.h"
#include "base/report.h"
#include "engine/main_demo.h"
#include "parts/script.h"

namespace {
// Left and Right move this many milliseconds.
constexpr double seekStep = 5000.0;
cMainDemo demo;
cWindow* window = nullptr;

void windowProc(const cWindowEvent& event)
{
    using cKey = cWindowEvent::cKey;
    switch (event.kind) {
    case cWindowEvent::cKind::close: demo.stop(); break;
    case cWindowEvent::cKind::resize: demo.resizeFrame(event.width, event.height); break;
    case cWindowEvent::cKind::keyDown:
        if (event.key == cKey::escape) demo.stop();
        if (event.key == cKey::space) demo.playback.togglePause();
        if (event.key == cKey::left) demo.playback.seekBy(-seekStep);
        if (event.key == cKey::right) demo.playback.seekBy(seekStep);
        if (event.key == cKey::fullscreen && window) window->toggleFullscreen();
        break;
    case cWindowEvent::cKind::focus: break;
    }
}

// Errors also reach the viewer, who may have started the demo without a terminal. The
// driver's verdict on a program is its own message: shown as given, under no caption.
void showBox(cSeverity severity, const std::string& subject, const std::string& text)
{
    const bool driver = severity == cSeverity::driverError;
    const std::string line = driver || subject.empty() ? text : subject + ": " + text;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, driver ? "" : "Error", line.c_str(), nullptr);
}

// A full-screen mode the display lacks is a bad argument: said on standard error alone, as
// the command line's faults are, and before any window.
int refuseMode(const std::string& error)
{
    setReportSink(nullptr);
    report(cSeverity::error, "", error);
    SDL_Quit();
    return 2;
}
}

int main(int argc, char** argv)
{
    useCallersConsole();
    setReportProgram("kestrune");
    giveLargeBlocksBack();
    // Bad arguments are said before any dialog or window opens.
    const cParsedCommandLine commandLine = parsePlayerCommandLine(argc, argv);
    switch (commandLine.action) {
    case cParsedCommandLine::cAction::fail: report(cSeverity::error, "", commandLine.text + " (see --help)"); return 2;
    case cParsedCommandLine::cAction::help:
    case cParsedCommandLine::cAction::version: std::fputs(commandLine.text.c_str(), stdout); return 0;
    case cParsedCommandLine::cAction::run: break;
    }
    const cPlayerOptions& options = commandLine.options;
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
    const bool fullscreen = options.fullscreen.value_or(false);
    if (options.mode && !selectRequestedMode(modes, *options.mode, fullscreen, error)) return refuseMode(error);
    std::optional<cDialogChoice> choice;
    if (options.noDialog || options.benchmark) {
        const cDisplayMode& mode = modes.modes[static_cast<std::size_t>(modes.selected)];
        choice = cDialogChoice{mode.width, mode.height, mode.refreshRate, fullscreen};
    } else {
        choice = showDialog(modes, fullscreen);
        if (!choice) {
            SDL_Quit();
            return stopSignalStatus();
        }
        if (choice->fullscreen &&
            !offersFullscreen(modes, {choice->width, choice->height, choice->refreshRate}, error)) {
            return refuseMode(error);
        }
    }
    demo.dataFolder = locateDataFolder(options.dataFolder, "");
    demo.setDisplayMode(choice->width, choice->height, choice->refreshRate, choice->fullscreen);
    demo.frame.aspect = commandLine.options.aspect;
    addTimeline(demo);
    if (options.to) demo.setLength(static_cast<float>(*options.to));
    demo.playback.setStart(options.start);
    window = new cWindow(windowProc);
    // The benchmark measures what the machine can draw, not the display's refresh.
    window->vsync = options.benchmark ? cVsync::off : options.vsync;
    demo.window = window;
    cMusic* music = new cMusic(options.audioDelay);
    music->muted = options.benchmark && !options.benchmarkMusic;
    demo.music = music;
    cBenchmarkWatch watch;
    if (options.benchmark) demo.frameWatch = &watch;
    cTimer clock;
    const bool ran = demo.run(clock);
    const bool measured = !ran || !options.benchmark || watch.finish(demo, options);
    SDL_Quit();
    if (stopSignal()) return stopSignalStatus();
    return ran && measured ? 0 : 1;
}
