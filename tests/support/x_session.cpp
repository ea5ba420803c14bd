// SPDX-License-Identifier: MIT
#include "tests/support/x_session.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Drives a private X server for tests. cXServer starts Xvfb through cProgram and learns its
// display number over a pipe, and use then sets DISPLAY. The window helpers query that server by
// running xwininfo and xdotool. capture runs those tools and returns their standard output;
// mappedWindow parses the root's tree listing, and pollUntil repeats such queries until they
// succeed or xPatience has passed. cProgram's hasExited caches the reaped status, so the
// destructor and callers can ask as often as they like.
std::string capture(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

std::optional<cXWindow> mappedWindow(const std::string& name)
{
    // Groups: 1 is the id, 2 the quoted name, 3 and 4 the width and height, and 5 and 6 the first
    // +x+y offsets, which may be negative; the parenthesised class part is skipped.
    static const std::regex line(R"re((0x[0-9a-f]+) "([^"]*)": \([^)]*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))re");
    const std::string tree = capture("xwininfo -root -tree 2>/dev/null");
    for (std::sregex_iterator it(tree.begin(), tree.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[2] != name) continue;
        // A listed window that is not viewable is passed over, so an unmapped window of the same
        // name does not end the search for a mapped one.
        if (capture("xwininfo -id " + m[1].str() + " 2>/dev/null").find("IsViewable") == std::string::npos) continue;
        return cXWindow{m[1], m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
    }
    return std::nullopt;
}

cXWindow rootWindow()
{
    const std::string info = capture("xwininfo -root 2>/dev/null");
    std::smatch m;
    cXWindow root;
    // When no size can be read, as when no server answers, the root keeps width and height 0.
    if (std::regex_search(info, m, std::regex(R"(Width: (\d+)\s+Height: (\d+))"))) {
        root.width = std::stoi(m[1]);
        root.height = std::stoi(m[2]);
    }
    return root;
}

void sendKeys(const cXWindow& window, const std::string& keys)
{
    std::system(("xdotool windowfocus " + window.id + " 2>/dev/null").c_str());
    std::system(("xdotool key " + keys + " 2>/dev/null").c_str());
}

bool pollUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + xPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // One last check after the deadline, so a condition that comes true during the final sleep
    // still counts.
    return condition();
}

cProgram::cProgram(const std::vector<std::string>& arguments, const char* folder, const std::string& errorFile)
{
    pid = fork();
    if (pid == 0) {
        // Every failure in the child ends with _exit, which skips the test's exit handlers and
        // never flushes the stdio buffers the child inherited.
        if (folder && chdir(folder) != 0) _exit(127);
        if (!errorFile.empty()) {
            const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (error < 0 || dup2(error, 2) < 0) _exit(127);
        }
        std::vector<char*> argv;
        // The c_str pointers stay valid until execvp, which replaces the process image, because
        // arguments outlives the call.
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

cProgram::~cProgram()
{
    // A non-positive pid means fork failed, so there is no child to end.
    if (pid <= 0 || hasExited()) return;
    kill(pid, SIGTERM);
    // Allows about ten seconds (100 waits of 100 ms) for SIGTERM before falling back to SIGKILL.
    for (int i = 0; i < 100 && !hasExited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (hasExited()) return;
    kill(pid, SIGKILL);
    // This blocking wait reaps the killed child, so no zombie is left behind.
    waitpid(pid, nullptr, 0);
}

bool cProgram::hasExited()
{
    int status = 0;
    // Once exitCode holds a value, waitpid is not called again, because the child is already
    // reaped.
    if (!exitCode && waitpid(pid, &status, WNOHANG) == pid) {
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        killedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return exitCode.has_value();
}

cXServer::cXServer()
{
    int ready[2];
    // Without the pipe no server starts and display stays empty, so use returns false.
    if (pipe(ready) != 0) return;
    server = std::make_unique<cProgram>(std::vector<std::string>{
        "Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1152x864x24", "-nolisten", "tcp", "-noreset"});
    // The parent closes its write end so that read sees end of file if Xvfb exits without writing;
    // the child's copy survives execvp because the pipe has no close-on-exec flag.
    close(ready[1]);
    // Xvfb writes its display number once it accepts clients; end of file means it died.
    char number[16] = {};
    const ssize_t count = read(ready[0], number, sizeof number - 1);
    close(ready[0]);
    // atoi stops at the first non-digit, so an answer such as "1" followed by a newline gives
    // ":1".
    if (count > 0) display = ":" + std::to_string(std::atoi(number));
}

bool cXServer::use() const
{
    if (display.empty()) return false;
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}
