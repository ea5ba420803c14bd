// SPDX-License-Identifier: MIT
#include "math/random.h"

namespace {
std::uint32_t state = 1;
}

void randomSeed(std::uint32_t seed) { state = seed; }

int randomNext()
{
    // Wraps modulo 2^32 by unsigned arithmetic; bits 16 to 30 give 0 to randomMax.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}
