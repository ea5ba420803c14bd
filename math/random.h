// SPDX-License-Identifier: MIT
#pragma once
// The one random source of the production: the classic linear congruential generator
// (0..32767), so a seed gives the same particles, heights and flicker on every platform.
#include <cstdint>

constexpr int randomMax = 32767;

void randomSeed(std::uint32_t seed);
int randomNext();
