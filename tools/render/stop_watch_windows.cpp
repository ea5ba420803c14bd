// SPDX-License-Identifier: MIT
#include "tools/render/stop_watch.h"

#include <csignal>

#include <windows.h>

namespace {
void (*ending)(int) = nullptr;

// Windows runs this on a thread of its own, and ends the process when it returns from a closing
// console; ending never returns, so the files are gone and ffmpeg ended before that.
BOOL WINAPI stopNow(DWORD)
{
    ending(SIGINT);
    return TRUE;
}
}

void watchForStop(void (*end)(int signal))
{
    ending = end;
    SetConsoleCtrlHandler(stopNow, TRUE);
}
