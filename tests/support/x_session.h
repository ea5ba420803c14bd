// SPDX-License-Identifier: MIT
#pragma once
// Drives real programs on an X server of their own: a private Xvfb, its top-level windows as
// xwininfo lists them, key strokes through xdotool, and child processes that are always reaped.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// Generous: loading all assets on a busy two-core machine takes a while.
constexpr std::chrono::seconds xPatience(120);

struct cXWindow {
    std::string id;
    std::string name;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// Standard output of a shell command.
std::string capture(const std::string& command);
// The top-level window with exactly this name, once it is mapped; no window manager runs,
// so the program's windows are children of the root.
std::optional<cXWindow> mappedWindow(const std::string& name);
cXWindow rootWindow();
// Focus first, as a window manager would, so keyboard navigation has a widget to start from;
// then real key strokes through XTEST, each released even when the window closes on the press
// (a key left down would repeat into the next run).
void sendKeys(const cXWindow& window, const std::string& keys);
// Polls until the condition holds or the patience runs out; the condition's last answer.
bool pollUntil(const std::function<bool()>& condition);

// A child process, ended and reaped if a check gives up on it: asked first, so Xvfb removes its
// socket and lock file, then killed.
class cProgram {
public:
    // Standard error goes to errorFile when one is named.
    explicit cProgram(const std::vector<std::string>& arguments, const char* folder = nullptr,
                      const std::string& errorFile = "");
    ~cProgram();
    cProgram(const cProgram&) = delete;
    cProgram& operator=(const cProgram&) = delete;

    bool hasExited();

    pid_t pid = -1;
    // The exit status; -1 when a signal ended it.
    std::optional<int> exitCode;
    // The signal that ended it, 0 after a normal exit.
    int killedBy = 0;
};

// A private Xvfb: the demo and other test programs force the keyboard focus onto their windows
// when no window manager runs, which would break keyboard navigation on a shared server. Its
// odd size shows that the demo takes its size from the listed mode; no reset between runs, when
// the last client has left, so the next run never meets a server that is resetting.
class cXServer {
public:
    cXServer();
    // Points this process's DISPLAY, and so every program it starts, at the server; false when
    // the server did not start.
    bool use() const;

    std::unique_ptr<cProgram> server;
    std::string display;
};
