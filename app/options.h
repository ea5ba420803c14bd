#pragma once
// The player's command line: a table of options, so new ones are one row each.
#include <string>

struct cPlayerOptions {
    std::string dataFolder;  // --data, empty when not given
    double start = 0.0;      // --start, milliseconds into the timeline
};

struct cParsedCommandLine {
    enum class cAction { run, help, version, fail };
    cAction action = cAction::run;
    cPlayerOptions options;
    std::string text;  // the help or version text, or what is wrong
};

cParsedCommandLine parsePlayerCommandLine(int argc, const char* const* argv);
