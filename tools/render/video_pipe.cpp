// SPDX-License-Identifier: MIT
#include "tools/render/video_pipe.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/report.h"

extern char** environ;

namespace {
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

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

// Waits for ffmpeg to end and collects it; the exit status, or -1 when it was killed.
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

std::string readAll(int file)
{
    std::string text;
    if (file < 0 || lseek(file, 0, SEEK_SET) != 0) return text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(file, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}
}

const char* const videoPresets[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                     "medium",    "slow",      "slower",   "veryslow", "placebo", nullptr};
const char* const defaultVideoPreset = "superfast";

std::string videoPresetList()
{
    std::string list;
    for (const char* const* preset = videoPresets; *preset; ++preset) {
        if (!list.empty()) list += preset[1] ? ", " : " or ";
        list += *preset;
    }
    return list;
}

bool isVideoPreset(const std::string& name)
{
    for (const char* const* preset = videoPresets; *preset; ++preset) {
        if (name == *preset) return true;
    }
    return false;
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

cVideoPipe::~cVideoPipe()
{
    {
        std::lock_guard<std::mutex> hold(writer().lock);
        if (writer().child >= 0) kill(writer().child, SIGKILL);
    }
    // With ffmpeg gone, the feeding thread's next write fails at once and it ends.
    stopFeeding();
    if (input >= 0) ::close(input);
    waitForWriter();
    if (messages >= 0) ::close(messages);
}

bool cVideoPipe::open(const cVideoSettings& settings, std::string& error)
{
    path = settings.path;
    if (!output.open(path, error)) return false;
    std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pix_fmt", "bgra",
        "-video_size", std::to_string(settings.width) + "x" + std::to_string(settings.height),
        "-framerate", number(settings.fps), "-i", "pipe:0"};
    const bool withMusic = std::ifstream(settings.music).good();
    if (withMusic) {
        arguments.insert(arguments.end(), {"-ss", number(settings.fromMs / 1000.0), "-t",
                                           number(settings.lengthMs / 1000.0), "-i", settings.music,
                                           "-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
    } else {
        report(cSeverity::warning, "kestrune-render", settings.music + ": cannot read the music; the video is silent");
    }
    // The frames come bottom row first; the flip only steps the rows backwards.
    arguments.insert(arguments.end(), {"-vf", "vflip", "-c:v", "libx264", "-preset", settings.preset, "-crf",
                                       std::to_string(settings.crf), "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                                       output.temporaryPath()});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // ffmpeg's messages are kept and shown after ours, which say the cause in plain words.
    messages = memfd_create("ffmpeg messages", MFD_CLOEXEC);
    int ends[2];
    if (messages < 0 || pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, messages, STDERR_FILENO);
    // Its own process group, so a terminal's Ctrl+C reaches the renderer only, which then
    // ends ffmpeg itself; the signals the renderer blocks, and the broken pipe it ignores,
    // act normally on it.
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
        spawned = posix_spawnp(&writer().child, "ffmpeg", &actions, &attributes, argv.data(), environ);
        if (spawned != 0) writer().child = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (spawned != 0) {
        ::close(ends[1]);
        error = std::string("cannot run ffmpeg (") + std::strerror(spawned) + "); install it for --video";
        output.abandon();
        return false;
    }
    input = ends[1];
    // A dying ffmpeg must show up as a failed write with a message, not kill the renderer.
    std::signal(SIGPIPE, SIG_IGN);
    // Three frames in flight keep ffmpeg busy through a slow frame without holding much memory.
    slots.assign(3, std::vector<unsigned char>(static_cast<std::size_t>(settings.width) *
                                               static_cast<std::size_t>(settings.height) * 4));
    feeder = std::thread(&cVideoPipe::feed, this);
    return true;
}

void cVideoPipe::feed()
{
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [this] { return filled > 0 || ending; });
        if (filled == 0) return;
        const std::vector<unsigned char>& frame = slots[firstFilled];
        hold.unlock();
        std::size_t done = 0;
        int cause = 0;
        while (done < frame.size()) {
            const ssize_t written = ::write(input, frame.data() + done, frame.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                cause = written < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        hold.lock();
        if (cause != 0) {
            writeError = cause;
            changed.notify_all();
            return;
        }
        firstFilled = (firstFilled + 1) % slots.size();
        --filled;
        changed.notify_all();
    }
}

int cVideoPipe::stopFeeding()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        ending = true;
    }
    changed.notify_all();
    if (feeder.joinable()) feeder.join();
    return writeError;
}

bool cVideoPipe::write(const unsigned char* bgra, std::string& error)
{
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [this] { return filled < slots.size() || writeError != 0; });
    if (writeError == 0) {
        std::vector<unsigned char>& slot = slots[(firstFilled + filled) % slots.size()];
        // The slot is the feeder's only once counted as filled, so the copy runs unlocked.
        hold.unlock();
        std::copy_n(bgra, slot.size(), slot.begin());
        hold.lock();
        ++filled;
        changed.notify_all();
        return true;
    }
    hold.unlock();
    error = feedFailure();
    return false;
}

std::string cVideoPipe::feedFailure()
{
    return failure(std::string("ffmpeg stopped taking frames: ") + std::strerror(stopFeeding()));
}

bool cVideoPipe::close(std::string& error)
{
    if (input < 0) return true;
    if (stopFeeding() != 0) {
        error = feedFailure();
        return false;
    }
    ::close(input);
    input = -1;
    const int status = waitForWriter();
    if (status == 0) return output.commit(error);
    error = failure(status < 0 ? "ffmpeg failed (killed)" : "ffmpeg failed (exit status " + std::to_string(status) + ")");
    return false;
}

std::string cVideoPipe::failure(const std::string& what)
{
    if (input >= 0) ::close(input);
    input = -1;
    waitForWriter();
    output.abandon();
    const std::string said = readAll(messages);
    for (int cause : {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EIO}) {
        if (said.find(std::strerror(cause)) != std::string::npos) {
            return path + ": cannot write the video: " + plainCause(cause);
        }
    }
    return said.empty() ? what : what + "; ffmpeg said:\n" + said;
}
