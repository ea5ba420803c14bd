// SPDX-License-Identifier: MIT
#include "base/output_file.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <unistd.h>

#include "base/platform_files.h"

namespace fs = std::filesystem;

namespace {
struct cUnfinished {
    std::mutex lock;
    std::set<std::string> paths;
};

// Never destroyed: a thread ending the process may hold the lock while exit runs.
cUnfinished& unfinished()
{
    static cUnfinished& state = *new cUnfinished;
    return state;
}

std::string folderOf(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}
}

std::string plainCause(int error)
{
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

cOutputFile::~cOutputFile() { abandon(); }

bool cOutputFile::open(const std::string& path, std::string& error)
{
    abandon();
    // Found now rather than at the rename, after all the work.
    std::error_code code;
    if (fs::is_directory(path, code)) {
        error = path + ": cannot write the file: " + plainCause(EISDIR);
        return false;
    }
    const fs::path wanted = path;
    const fs::path name = wanted.filename();
    const std::string stem = name.stem().string();
    const std::string extension = name.extension().string();
    static std::atomic<unsigned> serial{0};
    const auto now = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string hidden = "." + stem + "-" + std::to_string(processId()) + "-" + std::to_string(serial++) +
                                   "-" + std::to_string(now % 100000) + extension;
        const std::string candidate = (wanted.parent_path() / hidden).string();
        std::lock_guard<std::mutex> hold(unfinished().lock);
        int opened = -1;
        const int cause = createNewFile(candidate, opened);
        if (cause == EEXIST) continue;
        if (cause != 0) {
            error = path + ": cannot write the file: " + plainCause(cause);
            return false;
        }
        unfinished().paths.insert(candidate);
        file = opened;
        target = path;
        temporary = candidate;
        return true;
    }
    error = path + ": cannot write the file: no free temporary name beside it";
    return false;
}

bool cOutputFile::commit(std::string& error)
{
    int cause = 0;
    cause = flushToDisk(file);
    if (::close(file) != 0 && cause == 0) cause = errno;
    file = -1;
    {
        // Only the rename is guarded: a signal must not wait for a slow disk's flush.
        std::lock_guard<std::mutex> hold(unfinished().lock);
        if (cause == 0) cause = replaceFile(temporary, target);
        if (cause != 0) std::remove(temporary.c_str());
        unfinished().paths.erase(temporary);
        temporary.clear();
    }
    if (cause != 0) {
        error = target + ": cannot write the file: " + plainCause(cause);
        return false;
    }
    // Renaming is only durable once the folder's entry is on disk too.
    flushFolder(folderOf(target));
    return true;
}

void cOutputFile::abandon()
{
    if (file >= 0) ::close(file);
    file = -1;
    if (temporary.empty()) return;
    std::lock_guard<std::mutex> hold(unfinished().lock);
    std::remove(temporary.c_str());
    unfinished().paths.erase(temporary);
    temporary.clear();
}

void abandonUnfinishedOutputs()
{
    cUnfinished& state = unfinished();
    state.lock.lock();
    for (const std::string& path : state.paths) std::remove(path.c_str());
    state.paths.clear();
    // Kept locked: the process is ending, and nothing may be renamed into place any more.
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    cOutputFile file;
    if (!file.open(path, error)) return false;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(file.descriptor(), bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) {
            error = path + ": cannot write the file: " + plainCause(errno);
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return file.commit(error);
}
