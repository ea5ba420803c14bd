// SPDX-License-Identifier: MIT
#pragma once
// The one way the program reports: a severity, what the report is about (a file, a part, a
// platform call) and the text, written as one line "subject: text" on standard error. Errors
// also reach the sink the player installs, a message box; the renderer and the tests keep
// standard error only, or install a sink to record them.
#include <string>

// driverError: an error in the graphics driver's own words, which the box shows as given.
enum class cSeverity { warning, error, driverError };

// Receives errors only (both kinds), after they were written to standard error.
using cReportSink = void (*)(cSeverity severity, const std::string& subject, const std::string& text);

// An empty subject writes the text alone. Every line starts with the program's name once one
// is set, as a command-line program's messages do.
void report(cSeverity severity, const std::string& subject, const std::string& text);
// Returns the previous sink so a caller can put it back.
cReportSink setReportSink(cReportSink sink);
// The player names itself; the offline renderer and the tests name their lines one by one.
void setReportProgram(const std::string& name);
