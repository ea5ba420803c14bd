// SPDX-License-Identifier: MIT
#pragma once
// The bytes the C library's heap has handed out and not taken back, for the repeated passes
// that show whether a render keeps memory.
#include <cstddef>

std::size_t heapInUse();
