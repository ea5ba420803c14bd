// SPDX-License-Identifier: MIT
#pragma once
// Where the running program's file lies, asked of the system; empty when it cannot say.
#include <string>

std::string executablePath();
