#pragma once
// The one way the program reports: a severity, what the report is about (a file, a part, a
// platform call) and the text, written as one line "subject: text" on standard error. Errors
// also reach the sink the player installs, a message box; the renderer and the tests keep
// standard error only, or install a sink to record them.
#include <string>

enum class cSeverity { warning, error };

// Receives errors only, after they were written to standard error.
using cReportSink = void (*)(const std::string& subject, const std::string& text);

// An empty subject writes the text alone.
void report(cSeverity severity, const std::string& subject, const std::string& text);
// Returns the previous sink so a caller can put it back.
cReportSink setReportSink(cReportSink sink);
