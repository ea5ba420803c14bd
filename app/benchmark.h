// SPDX-License-Identifier: MIT
#pragma once
// The player's benchmark: the presented frames timed on the platform's fine counter, then the
// table on standard output and the JSON file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/benchmark.h"

class cDemo;
struct cPlayerOptions;

class cBenchmarkWatch : public cFrameWatch {
public:
    // Also takes the GL's renderer, current from here on.
    void begin() override;
    void presented(float time) override;

    // Prints the table; with --benchmark-out also writes the JSON file. False when the file
    // could not be written, which is reported.
    bool finish(cDemo& demo, const cPlayerOptions& options) const;

private:
    std::vector<cFrameSample> samples;
    std::string renderer = "not reached: stopped while loading";
    std::uint64_t last = 0;
    double lastProcessor = 0.0;
};

// The processor time all the process's threads have spent, in milliseconds.
double processorMilliseconds();

// The process's resident high-water mark (VmHWM) in megabytes, 0 when the system does not say.
double peakResidentMegabytes();
