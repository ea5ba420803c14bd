#include "base/report.h"

#include <cstdio>

namespace {
cReportSink currentSink = nullptr;
}

void report(cSeverity severity, const std::string& subject, const std::string& text)
{
    if (subject.empty()) {
        std::fprintf(stderr, "%s\n", text.c_str());
    } else {
        std::fprintf(stderr, "%s: %s\n", subject.c_str(), text.c_str());
    }
    if (severity == cSeverity::error && currentSink) currentSink(subject, text);
}

cReportSink setReportSink(cReportSink sink)
{
    const cReportSink previous = currentSink;
    currentSink = sink;
    return previous;
}
