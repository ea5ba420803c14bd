// SPDX-License-Identifier: MIT
// Drives the real program with xdotool on an X server of its own: the dialog appears centred
// at its size, Escape and "Cancel" end it without a GL window, Enter starts the demo in the
// chosen mode, windowed or full screen, and Escape ends the demo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/x_session.h"

namespace {
struct cDialogCase {
    const char* what;
    const char* keys;
    bool runs;
};

const cDialogCase dialogCases[] = {
    {"Escape cancels", "Escape", false},
    {"\"Cancel\", second in the tab order, cancels", "Tab space", false},
    {"Enter on the focused \"Cancel\" cancels", "Tab Return", false},
    {"Enter runs in a window with the selected mode", "Return", true},
    {"\"Fullscreen\", fifth in the tab order, then Enter runs full screen", "Tab Tab Tab space Return", true},
};
}

// One test for every case: each run owns the screen, so they must not overlap.
TEST(DialogEndToEnd, DialogCancelsOrStartsTheDemo)
{
    const cXServer xServer;
    ASSERT_TRUE(xServer.use()) << "Xvfb did not start";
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
