// SPDX-License-Identifier: MIT
#include "base/platform_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int createNewFile(const std::string& path, int& descriptor)
{
    // 0666 less the umask: the finished file gets the permissions of any new file.
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // On failure the descriptor holds open's negative result, and the return value is errno, for
    // example EEXIST for a taken name.
    return descriptor < 0 ? errno : 0;
}

int flushToDisk(int descriptor) { return fsync(descriptor) == 0 ? 0 : errno; }

int replaceFile(const std::string& from, const std::string& to)
{
    // On POSIX, rename replaces an existing target in one step.
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void flushFolder(const std::string& folder)
{
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An unopenable folder is skipped, and fsync's result is ignored because the rename has
    // already succeeded.
    if (opened < 0) return;
    fsync(opened);
    ::close(opened);
}

unsigned long processId() { return static_cast<unsigned long>(getpid()); }
