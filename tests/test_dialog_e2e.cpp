// Drives the real program with xdotool on an X server of its own: the dialog appears centred
// at its size, Escape and "Cancel" end it without a GL window, Enter starts the demo in the
// chosen mode, windowed or full screen, and Escape ends the demo.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {
// Generous: loading all assets on a busy two-core machine takes a while.
constexpr std::chrono::seconds patience(120);

struct cXWindow {
    std::string id;
    std::string name;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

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

// The top-level window with exactly this name, once it is mapped; no window manager runs,
// so the program's windows are children of the root.
std::optional<cXWindow> mappedWindow(const std::string& name)
{
    static const std::regex line(R"re((0x[0-9a-f]+) "([^"]*)": \([^)]*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))re");
    const std::string tree = capture("xwininfo -root -tree 2>/dev/null");
    for (std::sregex_iterator it(tree.begin(), tree.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[2] != name) continue;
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
    if (std::regex_search(info, m, std::regex(R"(Width: (\d+)\s+Height: (\d+))"))) {
        root.width = std::stoi(m[1]);
        root.height = std::stoi(m[2]);
    }
    return root;
}

// Focus first, as a window manager would, so keyboard navigation has a widget to start from;
// then real key strokes through XTEST, each released even when the window closes on the press
// (a key left down would repeat into the next run).
void sendKeys(const cXWindow& window, const std::string& keys)
{
    std::system(("xdotool windowfocus " + window.id + " 2>/dev/null").c_str());
    std::system(("xdotool key " + keys + " 2>/dev/null").c_str());
}

bool pollUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// A child process, ended and reaped if a check gives up on it: asked first, so Xvfb removes its
// socket and lock file, then killed.
class cProgram {
public:
    explicit cProgram(const std::vector<std::string>& arguments, const char* folder = nullptr)
    {
        pid = fork();
        if (pid == 0) {
            if (folder && chdir(folder) != 0) _exit(127);
            std::vector<char*> argv;
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~cProgram()
    {
        if (pid <= 0 || hasExited()) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 100 && !hasExited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (hasExited()) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    cProgram(const cProgram&) = delete;
    cProgram& operator=(const cProgram&) = delete;

    bool hasExited()
    {
        int status = 0;
        if (!exitCode && waitpid(pid, &status, WNOHANG) == pid) exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode.has_value();
    }

    pid_t pid = -1;
    std::optional<int> exitCode;
};

// A private Xvfb: the demo and other test programs force the keyboard focus onto their windows
// when no window manager runs, which would break keyboard navigation on a shared server. Its
// odd size shows that the demo takes its size from the listed mode; no reset between runs, when
// the last client has left, so the next run never meets a server that is resetting.
class cXServer {
public:
    cXServer()
    {
        int ready[2];
        if (pipe(ready) != 0) return;
        server = std::make_unique<cProgram>(std::vector<std::string>{
            "Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1152x864x24", "-nolisten", "tcp", "-noreset"});
        close(ready[1]);
        // Xvfb writes its display number once it accepts clients; end of file means it died.
        char number[16] = {};
        const ssize_t count = read(ready[0], number, sizeof number - 1);
        close(ready[0]);
        if (count > 0) display = ":" + std::to_string(std::atoi(number));
    }

    std::unique_ptr<cProgram> server;
    std::string display;
};

struct cDialogCase {
    const char* what;
    const char* keys;
    bool runs;
};

const cDialogCase dialogCases[] = {
    {"Escape cancels", "Escape", false},
    {"\"Cancel\", second in the tab order, cancels", "Tab space", false},
    {"Enter runs in a window with the selected mode", "Return", true},
    {"\"Fullscreen\", fifth in the tab order, then Enter runs full screen", "Tab Tab Tab space Return", true},
};
}

// One test for every case: each run owns the screen, so they must not overlap.
TEST(DialogEndToEnd, DialogCancelsOrStartsTheDemo)
{
    const cXServer xServer;
    ASSERT_FALSE(xServer.display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", xServer.display.c_str(), 1);
    const cXWindow root = rootWindow();
    ASSERT_GT(root.width, 0) << "xwininfo cannot read the root window";

    for (const cDialogCase& c : dialogCases) {
        SCOPED_TRACE(c.what);
        cProgram program({KESTRUNE_BINARY_DIR "/kestrune"}, KESTRUNE_SOURCE_DIR);
        ASSERT_GT(program.pid, 0);

        std::optional<cXWindow> dialog;
        ASSERT_TRUE(pollUntil([&] { return (dialog = mappedWindow("Kestrune")) || program.hasExited(); }));
        ASSERT_TRUE(dialog) << "the program ended before showing its dialog";
        EXPECT_EQ(dialog->width, 324);
        EXPECT_EQ(dialog->height, 262);
        EXPECT_NEAR(dialog->x, (root.width - 324) / 2, 1);
        EXPECT_NEAR(dialog->y, (root.height - 262) / 2, 1);
        EXPECT_EQ(capture("xprop -id " + dialog->id + " _NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos)
            << "the dialog has no task-bar entry";
        sendKeys(*dialog, c.keys);

        if (!c.runs) {
            bool demoSeen = false;
            ASSERT_TRUE(pollUntil([&] {
                demoSeen = demoSeen || mappedWindow("Kestrune demo").has_value();
                return program.hasExited();
            }));
            EXPECT_EQ(*program.exitCode, 0);
            EXPECT_FALSE(demoSeen) << "a demo window opened although the dialog was cancelled";
            continue;
        }

        // Xvfb has one mode, the screen's own size, so that is the demo's size.
        std::optional<cXWindow> demo;
        ASSERT_TRUE(pollUntil([&] { return (demo = mappedWindow("Kestrune demo")) || program.hasExited(); }));
        ASSERT_TRUE(demo) << "the program ended without opening the demo window";
        EXPECT_EQ(demo->width, root.width);
        EXPECT_EQ(demo->height, root.height);
        EXPECT_FALSE(mappedWindow("Kestrune")) << "the dialog is still on screen during the demo";
        sendKeys(*demo, "Escape");
        ASSERT_TRUE(pollUntil([&] { return program.hasExited(); }));
        EXPECT_EQ(*program.exitCode, 0);
    }
}
