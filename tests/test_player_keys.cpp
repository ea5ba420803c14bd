// SPDX-License-Identifier: MIT
// The viewer's keys on the real player, driven through a private X server: Space pauses and
// resumes, Left and Right seek, F11 and Alt+Enter switch full screen. An empty asset folder
// loads at once and plays silently, so the picture runs on the system clock, and the run
// starts a few seconds before the end (--start), where its ending shows where the time is.
// A paused demo never ends by itself, so no check depends on how fast the machine is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "parts/script.h"
#include "tests/support/x_session.h"

namespace {
const std::string emptyData = std::filesystem::temp_directory_path() / ("kestrune-keys-" + std::to_string(getpid()));

// Seconds before the end where the run starts.
std::string startBeforeEnd(int seconds)
{
    return std::to_string(static_cast<int>(demoLength / 1000.0f) - seconds) + "s";
}

// The player started at that time, past its dialog (Enter: a window) and with its window open.
std::optional<cXWindow> openDemo(cProgram& player)
{
    std::optional<cXWindow> dialog;
    if (!pollUntil([&] { return (dialog = mappedWindow("Kestrune")) || player.hasExited(); }) || !dialog) {
        return std::nullopt;
    }
    sendKeys(*dialog, "Return");
    std::optional<cXWindow> demo;
    pollUntil([&] { return (demo = mappedWindow("Kestrune demo")) || player.hasExited(); });
    return demo;
}

void wait(int seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }

class PlayerKeys : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(emptyData);
        xServer = std::make_unique<cXServer>();
        ASSERT_TRUE(xServer->use()) << "Xvfb did not start";
    }
    void TearDown() override { std::filesystem::remove_all(emptyData); }

    std::vector<std::string> player(int secondsBeforeEnd) const
    {
        return {KESTRUNE_BINARY_DIR "/kestrune", "--data", emptyData, "--start", startBeforeEnd(secondsBeforeEnd)};
    }

    std::unique_ptr<cXServer> xServer;
};
}  // namespace

TEST_F(PlayerKeys, SpacePausesAndResumes)
{
    cProgram program(player(5), KESTRUNE_SOURCE_DIR);
    const std::optional<cXWindow> demo = openDemo(program);
    ASSERT_TRUE(demo) << "the demo window did not open";
    sendKeys(*demo, "space");
    // Five seconds were left: paused, it is still there long after.
    wait(8);
    ASSERT_FALSE(program.hasExited()) << "the demo played on through the pause";
    sendKeys(*demo, "space");
    ASSERT_TRUE(pollUntil([&] { return program.hasExited(); })) << "the demo did not resume";
    EXPECT_EQ(*program.exitCode, 0);
}

TEST_F(PlayerKeys, LeftAndRightSeekFiveSeconds)
{
    cProgram program(player(8), KESTRUNE_SOURCE_DIR);
    const std::optional<cXWindow> demo = openDemo(program);
    ASSERT_TRUE(demo) << "the demo window did not open";
    // Paused at most eight seconds before the end, then 20 s back and 15 s on: still 5 s to go.
    // Had Left done nothing, the Rights would have passed the end.
    sendKeys(*demo, "space");
    sendKeys(*demo, "Left Left Left Left Right Right Right");
    wait(2);
    ASSERT_FALSE(program.hasExited()) << "Left did not move back";
    // 30 s on is past the end, which ends the run even while paused.
    sendKeys(*demo, "Right Right Right Right Right Right");
    ASSERT_TRUE(pollUntil([&] { return program.hasExited(); })) << "Right did not move on";
    EXPECT_EQ(*program.exitCode, 0);
}

// Without a window manager, X leaves the window's size alone whatever SDL asks, so what shows
// here is that both keys switch (SDL's refusal would be said on standard error) and the demo
// plays on in the same window, which Escape still ends.
TEST_F(PlayerKeys, F11AndAltEnterSwitchFullScreenAndBack)
{
    const std::string errors = emptyData + "/stderr.txt";
    cProgram program(player(60), KESTRUNE_SOURCE_DIR, errors);
    const std::optional<cXWindow> demo = openDemo(program);
    ASSERT_TRUE(demo) << "the demo window did not open";
    sendKeys(*demo, "space");
    for (const char* key : {"F11", "F11", "alt+Return", "alt+Return"}) {
        SCOPED_TRACE(key);
        sendKeys(*demo, key);
        wait(1);
        ASSERT_FALSE(program.hasExited()) << "the switch ended the demo";
        const std::optional<cXWindow> after = mappedWindow("Kestrune demo");
        ASSERT_TRUE(after) << "the window went";
        EXPECT_EQ(after->id, demo->id) << "a new window instead of the same one";
    }
    sendKeys(*demo, "Escape");
    ASSERT_TRUE(pollUntil([&] { return program.hasExited(); }));
    EXPECT_EQ(*program.exitCode, 0);
    std::ifstream file(errors);
    const std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said.find("full screen"), std::string::npos) << said;
}
