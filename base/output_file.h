// SPDX-License-Identifier: MIT
#pragma once
// Files written whole or not at all: the bytes go to a hidden temporary file in the target's
// folder, which replaces the target only once complete and on disk. A failed or interrupted
// write leaves the previous target as it was and no partial file beside it.
#include <string>

class cOutputFile {
public:
    cOutputFile() = default;
    cOutputFile(const cOutputFile&) = delete;
    cOutputFile& operator=(const cOutputFile&) = delete;
    // Removes the temporary file unless committed.
    ~cOutputFile();

    // Creates the temporary file beside path (keeping its extension, so a writer that goes
    // by the name picks the same format); false with "path: cannot write the file: cause".
    bool open(const std::string& path, std::string& error);
    // The open temporary file, for writing its bytes.
    int descriptor() const { return file; }
    const std::string& temporaryPath() const { return temporary; }
    // Flushes the temporary file to disk and renames it over the target; on failure the
    // temporary file is removed and error names the target and the cause.
    bool commit(std::string& error);
    // Removes the temporary file.
    void abandon();

private:
    int file = -1;
    std::string target;
    std::string temporary;
};

// Writes the bytes as the whole file through a cOutputFile; false with the reason in error.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// Removes every temporary file not yet committed and lets none be committed after: for a
// process that ends early, on a signal or an error. Safe to call from any thread.
void abandonUnfinishedOutputs();

// The cause of a failed system call in plain lower-case words: "no space left on device".
std::string plainCause(int error);
