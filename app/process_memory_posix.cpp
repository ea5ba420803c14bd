// SPDX-License-Identifier: MIT
#include "app/process_memory.h"

#include <fstream>
#include <string>

#include <malloc.h>

void giveLargeBlocksBack() { mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

double peakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    // VmHWM is given in kilobytes, so dividing by 1024 gives megabytes. A missing file or field
    // ends the loop and gives 0.
    while (status >> word) {
        if (word == "VmHWM:") {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return 0.0;
}
