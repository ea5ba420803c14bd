// SPDX-License-Identifier: MIT
#pragma once
// Runs a shell command as a user would and keeps what it said and its exit status.
#include <string>

struct cRun {
    int status;          // the exit status, -1 when the command did not exit normally
    std::string output;  // standard output and error together
};

cRun runShell(const std::string& command);

std::string readFile(const std::string& path);
