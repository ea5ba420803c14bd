// SPDX-License-Identifier: MIT
// Drives the real player with the display options on an X server of its own: --no-dialog
// opens the demo at once in the asked mode, window or full screen; with the dialog the options
// preset its row and box; a full-screen mode the display lacks ends it with status 2 and one
// line before any window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/run_command.h"
#include "tests/support/x_session.h"

namespace {
const std::string scratch = std::filesystem::temp_directory_path() / ("kestrune-options-" + std::to_string(getpid()));
// Empty, it loads at once: the options are the subject here, not the production, which only
// the first case loads.
const std::string emptyData = scratch + "/empty";

struct cStartCase {
    const char* what;
    std::vector<std::string> options;
    const char* dialogKeys;  // null when no dialog may appear
    int width;               // the demo window's size; 0 for the screen's, -1 for no demo window
    int height;
    int status;
    const char* said;  // a line standard error must hold, or ""
};

// Xvfb offers one mode, the screen's own size (1152x864), so 640x480 fits only a window.
const cStartCase startCases[] = {
    {"--no-dialog in a window of any size",
     {"--no-dialog", "--windowed", "--mode", "640x480"},
     nullptr,
     640,
     480,
     0,
     ""},
    {"--no-dialog full screen in the default mode",
     {"--no-dialog", "--fullscreen", "--vsync", "off"},
     nullptr,
     0,
     0,
     0,
     ""},
    {"--no-dialog alone: the default row in a window; later lines are led by the name once",
     {"--no-dialog", "--data", "/nonexistent/kestrune"},
     nullptr,
     0,
     0,
     0,
     "\nkestrune: --data /nonexistent/kestrune is not a folder; using "},
    {"--mode selects a row of its own in the dialog", {"--windowed", "--mode", "640x480"}, "Return", 640, 480, 0, ""},
    {"a full-screen mode the display lacks, without the dialog",
     {"--no-dialog", "--fullscreen", "--mode", "640x480"},
     nullptr,
     -1,
     -1,
     2,
     "kestrune: the display offers no 640x480 mode for full screen (it offers 1152x864"},
    {"a full-screen mode the display lacks, before the dialog",
     {"--fullscreen", "--mode", "640x480"},
     nullptr,
     -1,
     -1,
     2,
     "kestrune: the display offers no 640x480 mode for full screen (it offers 1152x864"},
    {"\"Fullscreen\" ticked on the row added for a window",
     {"--mode", "640x480"},
     "Tab Tab Tab space Return",
     -1,
     -1,
     2,
     "kestrune: the display offers no 640x480 mode for full screen (it offers 1152x864"},
};
}

class PlayerOptionsEndToEnd : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(emptyData); }
    void TearDown() override { std::filesystem::remove_all(scratch); }
};

// One test for every case: each run owns the screen, so they must not overlap.
TEST_F(PlayerOptionsEndToEnd, TheDisplayOptionsChooseTheWindowBeforeItOpens)
{
    const cXServer xServer;
    ASSERT_TRUE(xServer.use()) << "Xvfb did not start";
    const cXWindow root = rootWindow();
    ASSERT_EQ(root.width, 1152) << "xwininfo cannot read the root window";
    const std::string errors = scratch + "/stderr.txt";

    for (const cStartCase& c : startCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments{KESTRUNE_BINARY_DIR "/kestrune"};
        if (&c != startCases) arguments.insert(arguments.end(), {"--data", emptyData});
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        cProgram program(arguments, KESTRUNE_SOURCE_DIR, errors);
        ASSERT_GT(program.pid, 0);

        // The keys go once: a second round could untick the box again.
        bool dialogSeen = false;
        std::optional<cXWindow> demo;
        const auto look = [&] {
            const std::optional<cXWindow> dialog = dialogSeen ? std::nullopt : mappedWindow("Kestrune");
            if (dialog && c.dialogKeys) sendKeys(*dialog, c.dialogKeys);
            dialogSeen = dialogSeen || dialog;
            return (demo = mappedWindow("Kestrune demo")) || program.hasExited();
        };
        ASSERT_TRUE(pollUntil(look));
        EXPECT_EQ(dialogSeen, c.dialogKeys != nullptr);
        if (c.width < 0) {
            EXPECT_FALSE(demo) << "a demo window opened";
        } else {
            ASSERT_TRUE(demo) << "the program ended without opening the demo window: " << readFile(errors);
            EXPECT_EQ(demo->width, c.width ? c.width : root.width);
            EXPECT_EQ(demo->height, c.height ? c.height : root.height);
            sendKeys(*demo, "Escape");
        }
        ASSERT_TRUE(pollUntil([&] { return program.hasExited(); }));
        EXPECT_EQ(*program.exitCode, c.status);
        const std::string said = "\n" + readFile(errors);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // A driver that refuses the swap interval (Xvfb's does) is said once, and the demo plays.
        const std::string refusal = "kestrune: the driver refuses ";
        EXPECT_EQ(said.find(refusal), said.rfind(refusal)) << said;
    }
}
