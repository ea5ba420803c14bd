// SPDX-License-Identifier: MIT
#include "tools/render/writer_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/render/video_pipe.h"

extern char** environ;

namespace {
// The one ffmpeg of the process, so a thread ending the process can end it too.
struct cWriter {
    std::mutex lock;
    pid_t child = -1;
};

// Never destroyed: a thread ending the process may hold the lock while exit runs.
cWriter& writer()
{
    static cWriter& state = *new cWriter;
    return state;
}
}

const std::vector<int> fileWriteCauses = {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EIO};

int startWriter(const std::vector<std::string>& arguments, int& input, int& messages)
{
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    messages = memfd_create("ffmpeg messages", MFD_CLOEXEC);
    int ends[2];
    if (messages < 0 || pipe2(ends, O_CLOEXEC) != 0) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, messages, STDERR_FILENO);
    // The signals the renderer blocks, and the broken pipe it ignores, act normally on ffmpeg.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int spawned;
    {
        std::lock_guard<std::mutex> hold(writer().lock);
        spawned = posix_spawnp(&writer().child, argv[0], &actions, &attributes, argv.data(), environ);
        if (spawned != 0) writer().child = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (spawned != 0) {
        ::close(ends[1]);
        return spawned;
    }
    input = ends[1];
    // A dying ffmpeg must show up as a failed write with a message, not kill the renderer.
    std::signal(SIGPIPE, SIG_IGN);
    return 0;
}

int waitForWriter()
{
    pid_t child;
    {
        std::lock_guard<std::mutex> hold(writer().lock);
        child = writer().child;
    }
    if (child < 0) return -1;
    // Waits without collecting, so the id stays ffmpeg's until it is cleared under the lock.
    siginfo_t ended{};
    while (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> hold(writer().lock);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    writer().child = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void killWriter()
{
    std::lock_guard<std::mutex> hold(writer().lock);
    if (writer().child >= 0) kill(writer().child, SIGKILL);
}

void endVideoWriter()
{
    writer().lock.lock();
    // Kept locked: the process is ending, and no ffmpeg may start any more.
    const pid_t child = writer().child;
    if (child < 0) return;
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    writer().child = -1;
}
