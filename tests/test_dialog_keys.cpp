// SPDX-License-Identifier: MIT
// The real dialog on an X server of its own, shown with a made-up mode list in the order SDL
// reports modes (largest first): the rows ascend, the default row is 1024x768 at its highest
// rate, Enter presses the focused button ("Run" from anywhere else) and Escape cancels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "app/dialog.h"
#include "tests/support/x_session.h"

namespace {
cDisplayMode argb(int w, int h, int hz) { return {w, h, 32, 4, hz}; }

std::string answerText(const std::optional<cDialogChoice>& choice)
{
    if (!choice) return "cancelled";
    return std::to_string(choice->width) + "x" + std::to_string(choice->height) + "@" +
           std::to_string(choice->refreshRate) + (choice->fullscreen ? " full screen" : " window");
}

// Shows the dialog in a child process, so every case meets a fresh FLTK and display
// connection as the player does, presses the keys and returns what the dialog answered.
std::string answer(const cModeList& list, bool fullscreen, const std::string& keys)
{
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::string text = answerText(showDialog(list, fullscreen));
        const ssize_t written = write(channel[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::optional<cXWindow> dialog;
    int status = 0;
    const auto ended = [&] { return waitpid(child, &status, WNOHANG) == child; };
    bool gone = false;
    pollUntil([&] { return (dialog = mappedWindow("Kestrune")) || (gone = ended()); });
    if (dialog) sendKeys(*dialog, keys);
    if (!gone && !pollUntil([&] { return ended(); })) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    std::string text;
    char buffer[256];
    ssize_t count;
    while ((count = read(channel[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(count));
    close(channel[0]);
    if (!dialog) return "no dialog";
    return text.empty() ? "no answer" : text;
}
}

TEST(DialogKeys, EnterPressesTheFocusedButtonOnTheDefaultRow)
{
    const cXServer xServer;
    ASSERT_TRUE(xServer.use()) << "Xvfb did not start";
    const std::optional<cModeList> list =
        buildModeList({argb(1920, 1080, 60), argb(1280, 1024, 60), argb(1024, 768, 75), argb(1024, 768, 60),
                       argb(800, 600, 75), argb(800, 600, 60), argb(640, 480, 60)},
                      std::nullopt);
    ASSERT_TRUE(list.has_value());

    const struct {
        const char* what;
        bool fullscreen;
        const char* keys;
        const char* answer;
    } cases[] = {
        {"Enter at once runs the default row in a window", false, "Return", "1024x768@75 window"},
        {"the box starts ticked when asked", true, "Return", "1024x768@75 full screen"},
        {"space on the focused \"Run\" runs", false, "space", "1024x768@75 window"},
        {"Escape cancels", false, "Escape", "cancelled"},
        {"Enter on the focused \"Cancel\" cancels", false, "Tab Return", "cancelled"},
        {"Enter on the list runs, as the default button", false, "Tab Tab Return", "1024x768@75 window"},
        {"Enter on the ticked box runs full screen", false, "Tab Tab Tab space Return", "1024x768@75 full screen"},
        {"Enter after moving back from \"Cancel\" to \"Run\" runs", false, "Tab shift+Tab Return",
         "1024x768@75 window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answer(*list, c.fullscreen, c.keys), c.answer);
    }
}
