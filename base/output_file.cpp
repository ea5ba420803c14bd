// SPDX-License-Identifier: MIT
#include "base/output_file.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Temporary files created but neither committed nor abandoned; the lock spans each change to the
// set together with the file operation beside it.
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
    const std::size_t slash = path.rfind('/');
    // "a/b.png" gives "a", "/b.png" gives "/", and "b.png" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Renaming is only durable once the folder's entry is on disk too.
void syncFolder(const std::string& path)
{
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An unopenable folder is left unsynced, and the commit still succeeds.
    if (folder < 0) return;
    fsync(folder);
    ::close(folder);
}
}

std::string plainCause(int error)
{
    std::string text = std::strerror(error);
    // Only the first letter is lowered: "No such file or directory" becomes "no such file or
    // directory".
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

cOutputFile::~cOutputFile() { abandon(); }

bool cOutputFile::open(const std::string& path, std::string& error)
{
    // Reusing the object for another path first drops any temporary file still open.
    abandon();
    // Found now rather than at the rename, after all the work.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        error = path + ": cannot write the file: " + plainCause(EISDIR);
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    // "out/video.mp4" gives prefix "out/", stem "video" and extension ".mp4"; a leading dot, as in
    // ".cfg", counts as no extension.
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    static std::atomic<unsigned> serial{0};
    const auto now = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // With process id 1234, serial 0 and now % 100000 equal to 56789, this gives
        // "out/.video-1234-0-56789.mp4", hidden by its leading dot.
        const std::string candidate = prefix + "." + stem + "-" + std::to_string(getpid()) + "-" +
                                      std::to_string(serial++) + "-" + std::to_string(now % 100000) + extension;
        // Holding the lock from open to insert means abandonUnfinishedOutputs never misses a file
        // created but not yet recorded.
        std::lock_guard<std::mutex> hold(unfinished().lock);
        // 0666 less the umask: the finished file gets the permissions of any new file.
        const int opened = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // A name already taken moves on to the next serial; after 100 taken names open gives up.
        if (opened < 0 && errno == EEXIST) continue;
        if (opened < 0) {
            error = path + ": cannot write the file: " + plainCause(errno);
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
    // The first failure is the one reported; a close error after a failed fsync does not replace
    // it.
    if (fsync(file) != 0) cause = errno;
    if (::close(file) != 0 && cause == 0) cause = errno;
    // The descriptor is dropped here whatever happened, so abandon never closes it a second time.
    file = -1;
    {
        // Only the rename is guarded: a signal must not wait for a slow disk's flush.
        std::lock_guard<std::mutex> hold(unfinished().lock);
        if (cause == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) cause = errno;
        // On any failure the target is left as it was.
        if (cause != 0) ::unlink(temporary.c_str());
        unfinished().paths.erase(temporary);
        // Cleared even on success, so the destructor's abandon finds nothing to remove from what
        // is now the target.
        temporary.clear();
    }
    if (cause != 0) {
        error = target + ": cannot write the file: " + plainCause(cause);
        return false;
    }
    // The rename has already taken place, so this step reports nothing.
    syncFolder(target);
    return true;
}

void cOutputFile::abandon()
{
    if (file >= 0) ::close(file);
    file = -1;
    // After commit or an earlier abandon there is nothing left to do.
    if (temporary.empty()) return;
    std::lock_guard<std::mutex> hold(unfinished().lock);
    ::unlink(temporary.c_str());
    unfinished().paths.erase(temporary);
    temporary.clear();
}

void abandonUnfinishedOutputs()
{
    cUnfinished& state = unfinished();
    state.lock.lock();
    // Commit renames under the same lock, so each path has either already been renamed and erased,
    // or is removed here.
    for (const std::string& path : state.paths) ::unlink(path.c_str());
    state.paths.clear();
    // Kept locked: the process is ending, and nothing may be renamed into place any more.
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    cOutputFile file;
    if (!file.open(path, error)) return false;
    // write may take only part of the bytes: of 10000, a first write of 4096 resumes at offset
    // 4096. Empty bytes commit an empty file.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(file.descriptor(), bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) {
            error = path + ": cannot write the file: " + plainCause(errno);
            // Returning here lets the destructor abandon the temporary file.
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return file.commit(error);
}
