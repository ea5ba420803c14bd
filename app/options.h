// SPDX-License-Identifier: MIT
#pragma once
// The player's command line: a table of options, so new ones are one row each.
#include <optional>
#include <string>

#include "app/display_modes.h"
#include "app/window.h"
#include "engine/frame.h"

struct cPlayerOptions {
    std::string dataFolder;            // --data, empty when not given
    std::optional<bool> fullscreen;    // --fullscreen or --windowed, the last one given
    std::optional<cModeRequest> mode;  // --mode
    bool noDialog = false;             // --no-dialog
    cVsync vsync = cVsync::on;         // --vsync
    double start = 0.0;                // --start, milliseconds into the timeline
    std::optional<double> to;          // --to, where the timeline ends, milliseconds
    bool benchmark = false;            // --benchmark or --benchmark-out
    std::string benchmarkOut;          // --benchmark-out, empty when not given
    bool benchmarkMusic = false;       // --benchmark-music
    cAspect aspect = cAspect::keep;    // --aspect
    double audioDelay = 0.0;           // --audio-delay, milliseconds, negative when earlier
};

struct cParsedCommandLine {
    enum class cAction { run, help, version, fail };
    cAction action = cAction::run;
    cPlayerOptions options;
    std::string text;  // the help or version text, or what is wrong
};

cParsedCommandLine parsePlayerCommandLine(int argc, const char* const* argv);

// Reads "WxH" or "WxH@HZ": whole decimal numbers only, sizes 1 to 8192, rates 1 to 1000.
std::optional<cModeRequest> parseModeRequest(const std::string& text);
