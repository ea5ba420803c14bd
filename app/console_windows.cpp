// SPDX-License-Identifier: MIT
#include "app/console.h"

#include <cstdio>

#include <windows.h>

namespace {
bool leadsSomewhere(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    // GetStdHandle gives null when no handle is set and INVALID_HANDLE_VALUE when the call fails;
    // either means the stream leads nowhere.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}
}

void useCallersConsole()
{
    const bool output = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool errors = leadsSomewhere(STD_ERROR_HANDLE);
    // Nothing changes when both streams already have a target or no parent console can be
    // attached. Otherwise only the streams without a target are reopened onto the console.
    if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!output) std::freopen("CONOUT$", "w", stdout);
    if (!errors) std::freopen("CONOUT$", "w", stderr);
}
