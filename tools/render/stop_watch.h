// SPDX-License-Identifier: MIT
#pragma once
// A stop from outside ends the render at once, in any phase: the frame in flight is abandoned,
// whatever a handler installed by the window library would do. POSIX: SIGINT, SIGTERM and
// SIGHUP (unless the caller ignores hangups, as nohup does); Windows: Ctrl+C, Ctrl+Break and
// the console closing, which count as SIGINT. Call before any other thread starts.

// end runs on a thread of its own with the signal's number and must end the process.
void watchForStop(void (*end)(int signal));
