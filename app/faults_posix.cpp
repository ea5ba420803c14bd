// SPDX-License-Identifier: MIT
#include "app/faults.h"

#include <csignal>

#include <X11/Xlib.h>
#include <unistd.h>

#include "base/report.h"

namespace {
volatile std::sig_atomic_t caughtSignal = 0;

void catchStop(int signal) { caughtSignal = signal; }

int displayLost(Display*)
{
    // No message box: it would need the display that has just gone.
    setReportSink(nullptr);
    report(cSeverity::error, "", "display connection lost; the demo stops");
    _exit(1);
}
}

void installStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = catchStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in the dialog's event loop returns, so the flag is read at once.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int stopSignal() { return caughtSignal; }

int stopSignalStatus() { return caughtSignal ? 128 + caughtSignal : 0; }

void exitWhenDisplayLost() { XSetIOErrorHandler(displayLost); }
