#include "tools/render/video_pipe.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <spawn.h>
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
}

cVideoPipe::~cVideoPipe()
{
    std::string ignored;
    close(ignored);
}

bool cVideoPipe::open(const cVideoSettings& settings, std::string& error)
{
    std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgb24",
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
    arguments.insert(arguments.end(), {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p",
                                       "-movflags", "+faststart", settings.path});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int ends[2];
    if (pipe(ends) != 0) {
        error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    const int spawned = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (spawned != 0) {
        ::close(ends[1]);
        child = -1;
        error = std::string("cannot run ffmpeg (") + std::strerror(spawned) + "); install it for --video";
        return false;
    }
    input = ends[1];
    // A dying ffmpeg must show up as a failed write with a message, not kill the renderer.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool cVideoPipe::write(const std::vector<unsigned char>& rgb, std::string& error)
{
    std::size_t done = 0;
    while (done < rgb.size()) {
        const ssize_t written = ::write(input, rgb.data() + done, rgb.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = std::string("ffmpeg stopped taking frames: ") + std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool cVideoPipe::close(std::string& error)
{
    if (input >= 0) ::close(input);
    input = -1;
    if (child < 0) return true;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    error = "ffmpeg failed (" +
            (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status)) : std::string("killed")) + ")";
    return false;
}
