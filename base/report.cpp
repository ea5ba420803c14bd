// SPDX-License-Identifier: MIT
#include "base/report.h"

#include <cstdio>

namespace {
// Null means errors go to standard error only.
cReportSink currentSink = nullptr;
// Built on first use, so a report from another file's static constructor finds it.
std::string& programName()
{
    static std::string name;
    return name;
}
}

void report(cSeverity severity, const std::string& subject, const std::string& text)
{
    // Name "player", subject "scene.png" and text "bad header" give "player: scene.png: bad
    // header".
    const std::string lead = programName().empty() ? "" : programName() + ": ";
    if (subject.empty()) {
        std::fprintf(stderr, "%s%s\n", lead.c_str(), text.c_str());
    } else {
        std::fprintf(stderr, "%s%s: %s\n", lead.c_str(), subject.c_str(), text.c_str());
    }
    // Warnings stop at standard error, while both error kinds also reach the sink once their line
    // has been written.
    if (severity != cSeverity::warning && currentSink) currentSink(severity, subject, text);
}

cReportSink setReportSink(cReportSink sink)
{
    const cReportSink previous = currentSink;
    currentSink = sink;
    // Null clears the sink.
    return previous;
}

void setReportProgram(const std::string& name) { programName() = name; }
