// SPDX-License-Identifier: MIT
// The offline renderer under the faults a real machine has: signals in the middle of an
// export, a full disk, a read-only folder, no ffmpeg. Each leaves the previous files as they
// were, no partial file and no process behind, and says what happened in one line.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ios>
#include <memory>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "resources/png_loader.h"
#include "tests/support/png_files.h"
#include "tests/support/run_command.h"

extern char** environ;

namespace {
const std::string tool = KESTRUNE_BINARY_DIR "/kestrune-render";

bool haveProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0;
}

// Why a signal test cannot run here, or empty: it needs ffmpeg, and /proc to find ffmpeg in.
std::string signalTestLacks()
{
    if (!haveProgram("ffmpeg")) return "ffmpeg is not installed";
    if (!std::filesystem::exists("/proc/self/stat")) return "no /proc to find the renderer's ffmpeg in";
    return "";
}

// Every name in a folder, hidden ones included.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::size_t lineCount(const std::string& text)
{
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// The status line of a process, or empty when it ended meanwhile: a process listed in /proc
// may be gone before its stat is read, and reading it then fails with ESRCH (an exception
// from the stream), which is no error of the program under test.
std::string processStat(const std::string& folder)
{
    try {
        return readFile(folder + "/stat");
    } catch (const std::ios_base::failure&) {
        return "";
    }
}

// The ids of the processes whose parent is parent and whose name is name.
std::vector<pid_t> childrenNamed(pid_t parent, const std::string& name)
{
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = processStat(entry.path().string());
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        pid_t parentId = 0;
        rest >> state >> parentId;
        if (parentId == parent && stat.substr(open + 1, close - open - 1) == name) {
            found.push_back(static_cast<pid_t>(std::stol(id)));
        }
    }
    return found;
}

bool processExists(pid_t id) { return std::filesystem::exists("/proc/" + std::to_string(id)); }

// The renderer started directly (no shell between), its output going to a file.
class cRunningRender {
public:
    // before: words ahead of the renderer's path, such as a shell that execs it.
    cRunningRender(const std::string& arguments, const std::string& log, std::vector<std::string> before = {})
        : log(log)
    {
        std::vector<std::string> words = std::move(before);
        words.push_back(tool);
        std::istringstream split(arguments);
        for (std::string word; split >> word;) words.push_back(word);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // A process group of its own, as a shell gives a job, so a signal can go to the group.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        if (posix_spawn(&id, words.front().c_str(), &actions, &attributes, argv.data(), environ) != 0) id = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~cRunningRender()
    {
        if (id > 0 && !ended) {
            kill(id, SIGKILL);
            waitpid(id, nullptr, 0);
        }
    }

    // Polls until ready says yes or the process ended; false when it ended or time ran out.
    template <typename Ready>
    bool waitUntil(Ready ready, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (ready()) return true;
            if (waitpid(id, &status, WNOHANG) == id) {
                ended = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Waits for the end, at most limit; the seconds it took, negative when it did not end.
    double waitForEnd(std::chrono::seconds limit)
    {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < limit) {
            if (waitpid(id, &status, WNOHANG) == id) {
                ended = true;
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1.0;
    }

    std::string output() const { return readFile(log); }

    pid_t id = -1;
    int status = 0;
    bool ended = false;

private:
    std::string log;
};

// A tiny file system of its own (tmpfs), so a test can fill it or make it read-only without
// touching the machine's disks. Needs root, as CI has.
class cSmallDisk {
public:
    cSmallDisk(const std::string& path) : path(path)
    {
        std::filesystem::create_directories(path);
        if (geteuid() != 0) {
            reason = "mounting a small tmpfs needs root (this test runs as uid " + std::to_string(geteuid()) + ")";
        } else if (mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
            reason = "cannot mount a small tmpfs on " + path + ": " + std::strerror(errno) +
                     " (no CAP_SYS_ADMIN in this container?)";
        } else {
            mounted = true;
        }
    }

    ~cSmallDisk()
    {
        if (mounted) umount2(path.c_str(), MNT_DETACH);
    }

    // Fills the disk with one file, leaving free exactly the blocks that bytes need.
    void fillLeaving(std::size_t bytes) const
    {
        struct statvfs space {};
        ASSERT_EQ(statvfs(path.c_str(), &space), 0);
        const std::size_t keep = (bytes + space.f_bsize - 1) / space.f_bsize;
        ASSERT_GE(space.f_bavail, keep);
        const std::size_t fill = (space.f_bavail - keep) * space.f_bsize;
        FILE* filler = std::fopen((path + "/filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::vector<char> block(space.f_bsize, 'x');
        for (std::size_t done = 0; done < fill; done += block.size())
            std::fwrite(block.data(), 1, block.size(), filler);
        std::fclose(filler);
        ASSERT_EQ(statvfs(path.c_str(), &space), 0);
        ASSERT_EQ(space.f_bavail, keep);
    }

    void makeReadOnly()
    {
        ASSERT_EQ(mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    }

    std::string path;
    bool mounted = false;
    std::string reason;  // why it is not mounted
};
}

TEST(RenderToolSignals, EndsAtOnceLeavingNoProcessAndNoPartialFile)
{
    if (!signalTestLacks().empty()) GTEST_SKIP() << signalTestLacks();
    const struct {
        const char* name;
        int signal;
        int status;
        bool video;
        bool previous;                    // a file stands at the target before the export
        bool group;                       // sent to the whole process group, as a terminal's Ctrl+C is
        std::vector<std::string> before;  // how it is started, ahead of the renderer's path
    } cases[] = {
        {"Ctrl+C during a video export over a previous video", SIGINT, 130, true, true, true, {}},
        // A script's background job starts with SIGINT ignored; kill -INT must still end it.
        {"SIGINT to the renderer alone, a script's background job",
         SIGINT,
         130,
         true,
         false,
         false,
         {"/bin/sh", "-c", "trap '' INT; exec \"$0\" \"$@\""}},
        {"SIGTERM during a first video export", SIGTERM, 143, true, false, false, {}},
        {"SIGHUP while writing PNG frames", SIGHUP, 129, false, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTempFolder folder, logs;
        const std::string target = c.video ? "out.mp4" : "160000.png";
        const std::string previousBytes = "the previous export";
        if (c.previous) folder.write(target, previousBytes);
        // Long enough (minutes) that only the signal can end it.
        const std::string arguments =
            c.video
                ? "--size 320x240 --fps 30 --from 40000 --to 160000 --video " + folder.file(target)
                : "--size 160x120 --fps 60 --from 0 --frames 0,100,200,20000,40000,80000,160000 --out " + folder.path;
        cRunningRender render(arguments, logs.file("log"), c.before);
        ASSERT_GT(render.id, 0);
        std::vector<pid_t> ffmpeg;
        // Under way: frames written (PNG), or ffmpeg running and the progress bar moving (video).
        const bool running = render.waitUntil(
            [&] {
                const std::string said = render.output();
                if (!c.video) return said.find("wrote") != std::string::npos;
                ffmpeg = childrenNamed(render.id, "ffmpeg");
                return !ffmpeg.empty() && said.find(" frames ") != std::string::npos;
            },
            std::chrono::seconds(120));
        ASSERT_TRUE(running) << "the export did not get under way: " << render.output();

        ASSERT_EQ(kill(c.group ? -render.id : render.id, c.signal), 0);
        const double seconds = render.waitForEnd(std::chrono::seconds(30));
        ASSERT_GE(seconds, 0.0) << "still running 30 s after the signal";
        std::printf("[ measured ] %s: ended %.3f s after the signal\n", c.name, seconds);
        // One second is the aim and the printed figure shows it; the check only catches a tool
        // that keeps going, since a loaded machine or a sanitized build's exit takes seconds.
        EXPECT_LT(seconds, 15.0);

        const std::string said = render.output();
        ASSERT_TRUE(WIFEXITED(render.status)) << said;
        EXPECT_EQ(WEXITSTATUS(render.status), c.status) << said;
        EXPECT_EQ(said.substr(said.rfind('\n', said.size() - 2) + 1), "kestrune-render: interrupted\n") << said;
        for (pid_t child : ffmpeg) EXPECT_FALSE(processExists(child)) << "ffmpeg " << child << " left running";

        const std::set<std::string> left = namesIn(folder.path);
        if (c.previous) {
            EXPECT_EQ(readFile(folder.file(target)), previousBytes) << "the previous file is untouched";
        } else {
            EXPECT_EQ(left.count(target), 0u) << "no output file";
        }
        for (const std::string& name : left) {
            EXPECT_NE(name[0], '.') << "an unfinished file is left: " << name;
            if (name == target) continue;
            cDecodedPicture picture;
            std::string error;
            EXPECT_TRUE(decodePng(folder.file(name), defaultMaxPictureSide, picture, error))
                << "whole frames only: " << error;
        }
    }
}

TEST(RenderToolSignals, AnIgnoredHangupLetsTheExportFinish)
{
    if (!signalTestLacks().empty()) GTEST_SKIP() << signalTestLacks();
    cTempFolder folder, logs;
    // As nohup starts it: a render meant to outlive its terminal.
    cRunningRender render("--size 160x120 --fps 10 --from 40000 --to 44000 --quiet --video " + folder.file("out.mp4"),
                          logs.file("log"), {"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$@\""});
    ASSERT_GT(render.id, 0);
    ASSERT_TRUE(
        render.waitUntil([&] { return !childrenNamed(render.id, "ffmpeg").empty(); }, std::chrono::seconds(120)))
        << render.output();
    ASSERT_EQ(kill(render.id, SIGHUP), 0);
    ASSERT_GE(render.waitForEnd(std::chrono::seconds(120)), 0.0);
    EXPECT_TRUE(WIFEXITED(render.status) && WEXITSTATUS(render.status) == 0) << render.output();
    EXPECT_EQ(render.output(), "");
    EXPECT_NE(readFile(folder.file("out.mp4")).find("moov"), std::string::npos) << "the whole video";
}

TEST(RenderToolDiskFull, FailsNamingTheLackOfSpaceAndKeepsThePreviousFiles)
{
    if (!haveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    // The size of the first frame, so the disk can be left with room for it and no more.
    cTempFolder reference;
    const std::string frames = " --size 160x120 --fps 10 --from 39500 --quiet --frames 40000";
    ASSERT_EQ(runShell(tool + frames + " --out " + reference.path).status, 0);
    const std::string firstFrame = readFile(reference.file("040000.png"));
    ASSERT_FALSE(firstFrame.empty());

    const struct {
        const char* name;
        std::string arguments;          // the output folder follows
        std::size_t room;               // bytes left free on the disk
        std::string previous;           // the file standing there before, kept as it was
        std::string failing;            // the file the message names
        std::set<std::string> written;  // the files the run completes before the disk is full
    } cases[] = {
        {"video",
         " --size 160x120 --fps 10 --from 40000 --to 42000 --quiet --video DISK/out.mp4",
         0,
         "out.mp4",
         "out.mp4",
         {}},
        {"second of two frames",
         frames + ",40100 --out DISK",
         firstFrame.size(),
         "040100.png",
         "040100.png",
         {"040000.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTempFolder folder;
        cSmallDisk disk(folder.file("disk"));
        if (!disk.mounted) GTEST_SKIP() << "no full disk to write to: " << disk.reason;
        const std::string previousBytes = "the previous export";
        std::FILE* previous = std::fopen((disk.path + "/" + c.previous).c_str(), "wb");
        ASSERT_NE(previous, nullptr);
        std::fputs(previousBytes.c_str(), previous);
        std::fclose(previous);
        disk.fillLeaving(c.room);

        std::string arguments = c.arguments;
        arguments.replace(arguments.find("DISK"), 4, disk.path);
        const cRun result = runShell(tool + arguments);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_EQ(lineCount(result.output), 1u) << "one line, before or instead of ffmpeg's: " << result.output;
        EXPECT_NE(result.output.find(disk.path + "/" + c.failing), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("no space left on device"), std::string::npos) << result.output;

        EXPECT_EQ(readFile(disk.path + "/" + c.previous), previousBytes) << "the previous file is untouched";
        std::set<std::string> expected = c.written;
        expected.insert({c.previous, "filler"});
        EXPECT_EQ(namesIn(disk.path), expected) << "no partial file";
        for (const std::string& name : c.written) EXPECT_TRUE(readFile(disk.path + "/" + name) == firstFrame) << name;
    }
}

TEST(RenderToolUnwritable, ReadOnlyFolderGivesAPlainMessage)
{
    if (!haveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const struct {
        const char* name;
        std::string arguments;  // the output folder follows
        std::string file;
    } cases[] = {
        {"video", " --size 160x120 --fps 10 --from 40000 --to 40500 --quiet --video DIR/out.mp4", "out.mp4"},
        {"frames", " --size 160x120 --fps 10 --from 39500 --frames 40000 --quiet --out DIR", "040000.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTempFolder folder;
        // Root writes through any permission bits, so for root the folder is a read-only mount.
        std::string cause = "permission denied";
        std::unique_ptr<cSmallDisk> disk;
        std::string target = folder.file("out");
        if (geteuid() == 0) {
            disk = std::make_unique<cSmallDisk>(target);
            if (!disk->mounted) GTEST_SKIP() << "no read-only folder for root: " << disk->reason;
            cause = "read-only file system";
        } else {
            std::filesystem::create_directories(target);
        }
        std::FILE* previous = std::fopen((target + "/" + c.file).c_str(), "wb");
        ASSERT_NE(previous, nullptr);
        std::fputs("the previous export", previous);
        std::fclose(previous);
        if (disk) {
            disk->makeReadOnly();
        } else {
            std::filesystem::permissions(target,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        }

        std::string arguments = c.arguments;
        arguments.replace(arguments.find("DIR"), 3, target);
        const cRun result = runShell(tool + arguments);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_EQ(result.output,
                  "kestrune-render: " + target + "/" + c.file + ": cannot write the file: " + cause + "\n");
        EXPECT_EQ(readFile(target + "/" + c.file), "the previous export");
        EXPECT_EQ(namesIn(target), std::set<std::string>{c.file});
        if (!disk) std::filesystem::permissions(target, std::filesystem::perms::owner_all);
    }
}

TEST(RenderToolVideo, MissingFfmpegOrAFolderAtTheTargetIsSaidAndLeavesNoFile)
{
    const struct {
        const char* name;
        std::string environment;
        bool folderAtTarget;  // otherwise a previous video stands there
        std::string message;  // after "kestrune-render: "
    } cases[] = {
        {"no ffmpeg", "PATH=/nonexistent", false,
         "cannot run ffmpeg (No such file or directory); install it for --video"},
        {"a folder at the target", "", true, "TARGET: cannot write the file: is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTempFolder folder;
        const std::string target = folder.file("out.mp4");
        if (c.folderAtTarget) {
            std::filesystem::create_directory(target);
        } else {
            folder.write("out.mp4", "the previous export");
        }
        const cRun result = runShell("env " + c.environment + " " + tool +
                                     " --size 160x120 --fps 10 --from 40000 --to 40500 --quiet --video " + target);
        std::string message = c.message;
        if (message.find("TARGET") != std::string::npos) message.replace(message.find("TARGET"), 6, target);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_EQ(result.output, "kestrune-render: " + message + "\n");
        if (!c.folderAtTarget) {
            EXPECT_EQ(readFile(target), "the previous export");
        }
        EXPECT_EQ(namesIn(folder.path), std::set<std::string>{"out.mp4"});
    }
}
