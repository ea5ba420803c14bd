// SPDX-License-Identifier: MIT
#pragma once
// The player's text output when it was started from a command line.

// On Windows the player is a desktop program, which gets no console of its own; this writes
// its standard output and error to the console it was started from, unless they already lead
// somewhere (a file, a pipe). Elsewhere the terminal is there already.
void useCallersConsole();
