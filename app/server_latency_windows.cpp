// SPDX-License-Identifier: MIT
#include "app/server_latency.h"

// Windows' own audio has no PulseAudio server to ask: no readings, and the player keeps the
// latency SDL reports.
cServerLatency::~cServerLatency() { stop(); }

void cServerLatency::start(cReading newReading) { reading = std::move(newReading); }

void cServerLatency::stop() { reading = nullptr; }
