// SPDX-License-Identifier: MIT
#include "app/faults.h"

#include <csignal>

#include <windows.h>

namespace {
volatile LONG caughtSignal = 0;

// Ctrl+C and Ctrl+Break stand for SIGINT, a closing console, logoff and shutdown for SIGTERM.
BOOL WINAPI catchStop(DWORD event)
{
    const bool closing = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    InterlockedExchange(&caughtSignal, closing ? SIGTERM : SIGINT);
    // Windows ends the process as soon as this returns from a closing event; waiting here
    // gives the frame loop its few seconds to give back the display mode and end itself.
    if (closing) Sleep(5000);
    return TRUE;
}
}

void installStopSignals() { SetConsoleCtrlHandler(catchStop, TRUE); }

int stopSignal() { return static_cast<int>(caughtSignal); }

int stopSignalStatus() { return caughtSignal ? 128 + static_cast<int>(caughtSignal) : 0; }

void exitWhenDisplayLost()
{
    // Windows' display does not go away under a running program as an X connection can.
}
