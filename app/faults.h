// SPDX-License-Identifier: MIT
#pragma once
// Faults from outside the program during a run: a signal asking it to stop, and the display
// connection going away.

// SIGINT, SIGTERM and SIGHUP only set a flag, which the dialog, the loading and the frame loop
// read, so the player ends as Escape ends it: music stopped, display mode and window given back.
// Installed before the first SDL_Init, which then leaves them alone.
void installStopSignals();
// The stop signal caught so far, 0 when none.
int stopSignal();
// The exit status for a caught signal, as a shell reports a process the signal killed: 128 + n.
int stopSignalStatus();

// A lost display connection ends the process with one line and status 1: Xlib cannot go on
// without it, and its own handler exits through the atexit handlers and the GL driver's, which
// may crash or hang on the dead connection.
void exitWhenDisplayLost();
