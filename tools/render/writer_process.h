// SPDX-License-Identifier: MIT
#pragma once
// ffmpeg as the renderer's one child process: its standard input a pipe from here, its standard
// error kept in a file that is read once it has ended. Any thread may call these; the ending
// one is endVideoWriter, declared with the video pipe.
#include <string>
#include <vector>

// The causes of a failed file write that ffmpeg's messages may name, in the system's words.
extern const std::vector<int> fileWriteCauses;

// Starts arguments[0], looked up on PATH, in a process group of its own so a Ctrl+C at the
// terminal reaches the renderer only, which then ends it. input is a descriptor writing to its
// standard input, messages one reading what it said; 0, or the errno of the failure (ENOENT:
// no such program).
int startWriter(const std::vector<std::string>& arguments, int& input, int& messages);
// Waits for it to end; its exit status, or -1 when it was killed or none runs.
int waitForWriter();
// Kills it without waiting; waitForWriter collects it.
void killWriter();
