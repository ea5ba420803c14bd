// SPDX-License-Identifier: MIT
#include "app/executable_path.h"

#include <vector>

#include <windows.h>

std::string executablePath()
{
    // In the system's code page, as the C library's narrow file calls read paths.
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "";
        if (length < path.size()) return std::string(path.data(), length);
        path.resize(path.size() * 2);
    }
}
