#pragma once
// The player's command line: a table of options, so new ones are one row each.
#include <string>

#include "engine/frame.h"

struct cPlayerOptions {
    std::string dataFolder;  // --data, empty when not given
    cAspect aspect = cAspect::keep;
};

struct cParsedCommandLine {
    enum class cAction { run, help, version, fail };
    cAction action = cAction::run;
    cPlayerOptions options;
    std::string text;  // the help or version text, or what is wrong
};

cParsedCommandLine parsePlayerCommandLine(int argc, const char* const* argv);
