// SPDX-License-Identifier: MIT
#include "app/timer.h"

#include <SDL.h>

void cTimer::reset() { base = SDL_GetTicks64(); }

// Integer subtraction first keeps the elapsed milliseconds exact in float.
float cTimer::elapsed() const { return static_cast<float>(SDL_GetTicks64() - base); }
