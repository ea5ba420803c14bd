// SPDX-License-Identifier: MIT
#pragma once
// The file operations whose system calls differ between POSIX and Windows, for cOutputFile.
// Each returns 0 on success or an errno value, so one set of messages serves both.
#include <string>

// Creates path for writing in binary, failing with EEXIST when it is already there; the
// descriptor is not inherited by child processes.
int createNewFile(const std::string& path, int& descriptor);
// Writes the file's data through to the disk.
int flushToDisk(int descriptor);
// Puts from in the place of to in one step, replacing a file already there.
int replaceFile(const std::string& from, const std::string& to);
// Makes a rename in folder durable where the system needs the folder flushed for it.
void flushFolder(const std::string& folder);
// This process's id, for temporary names no other process picks.
unsigned long processId();
