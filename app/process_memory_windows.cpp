// SPDX-License-Identifier: MIT
#include "app/process_memory.h"

#include <windows.h>

#include <psapi.h>

// The system heap hands large blocks back to the system by itself.
void giveLargeBlocksBack() {}

double peakResidentMegabytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0.0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}
