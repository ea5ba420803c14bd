// SPDX-License-Identifier: MIT
// The real player meeting faults from outside on an X server of its own: stop signals in the
// dialog, while loading and while playing end it with the shell's status for the signal, and
// the display going away under it ends it with one line and status 1, without a core dump.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "tests/support/x_session.h"

namespace {
enum class cPhase { dialog, loading, playing };

const std::string scratch = std::filesystem::temp_directory_path() / ("kestrune-faults-" + std::to_string(getpid()));
// Empty, it loads at once, so a second after the window opens the demo plays.
const std::string emptyData = scratch + "/empty";
// Hundreds of large textures keep the player loading for seconds after its window opens (three
// on an idle machine), while the signal follows the window within a fraction of one.
const std::string slowData = scratch + "/slow";
constexpr int slowTextures = 300;

std::vector<std::string> playerArguments(cPhase phase)
{
    std::vector<std::string> arguments{KESTRUNE_BINARY_DIR "/kestrune", "--data"};
    arguments.push_back(phase == cPhase::loading ? slowData : emptyData);
    return arguments;
}

// Starts the player and brings it to the phase: the dialog on screen, or Enter pressed and
// the demo window open (plus a second's play when playing).
bool reachPhase(cProgram& player, cPhase phase, const std::string& keys = "Return")
{
    std::optional<cXWindow> dialog;
    if (!pollUntil([&] { return (dialog = mappedWindow("Kestrune")) || player.hasExited(); }) || !dialog) return false;
    if (phase == cPhase::dialog) return true;
    sendKeys(*dialog, keys);
    if (!pollUntil([&] { return mappedWindow("Kestrune demo") || player.hasExited(); })) return false;
    if (player.hasExited()) return false;
    if (phase == cPhase::playing) std::this_thread::sleep_for(std::chrono::seconds(1));
    return true;
}

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class PlayerFaults : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(emptyData);
        std::filesystem::create_directories(slowData);
        for (int i = 0; i < slowTextures; ++i) {
            std::filesystem::create_symlink(KESTRUNE_SOURCE_DIR "/datas/acidtunnel.png",
                                            slowData + "/texture" + std::to_string(i) + ".png");
        }
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }
};

struct cSignalCase {
    const char* what;
    cPhase phase;
    const char* keys;
    int signal;
    int status;
};

const cSignalCase signalCases[] = {
    {"SIGINT in the dialog", cPhase::dialog, "", SIGINT, 130},
    {"SIGTERM in the dialog", cPhase::dialog, "", SIGTERM, 143},
    {"SIGHUP in the dialog", cPhase::dialog, "", SIGHUP, 129},
    {"SIGTERM while loading", cPhase::loading, "Return", SIGTERM, 143},
    {"SIGINT while playing", cPhase::playing, "Return", SIGINT, 130},
    {"SIGHUP while playing", cPhase::playing, "Return", SIGHUP, 129},
    {"SIGTERM while playing full screen", cPhase::playing, "Tab Tab Tab space Return", SIGTERM, 143},
};
}

// One test for every case: each run owns the screen, so they must not overlap.
TEST_F(PlayerFaults, StopSignalsEndEveryPhaseWithTheSignalsStatus)
{
    const cXServer xServer;
    ASSERT_TRUE(xServer.use()) << "Xvfb did not start";

    for (const cSignalCase& c : signalCases) {
        SCOPED_TRACE(c.what);
        cProgram player(playerArguments(c.phase), KESTRUNE_SOURCE_DIR);
        ASSERT_GT(player.pid, 0);
        ASSERT_TRUE(reachPhase(player, c.phase, c.keys)) << "the player ended before the phase";
        kill(player.pid, c.signal);
        ASSERT_TRUE(pollUntil([&] { return player.hasExited(); })) << "the player did not end";
        EXPECT_EQ(player.killedBy, 0) << "the signal killed it instead of ending it";
        EXPECT_EQ(*player.exitCode, c.status);
        // Its windows are given back with it; a dialog ended by a signal opens no demo.
        EXPECT_FALSE(mappedWindow("Kestrune"));
        EXPECT_FALSE(mappedWindow("Kestrune demo"));
    }
}

// Killing the X server is a real loss of the connection, in the dialog and while playing.
TEST_F(PlayerFaults, ALostDisplayEndsThePlayerWithOneLineAndStatusOne)
{
    const std::string errors = scratch + "/stderr.txt";
    for (const cPhase phase : {cPhase::dialog, cPhase::playing}) {
        SCOPED_TRACE(phase == cPhase::dialog ? "in the dialog" : "while playing");
        cXServer xServer;
        ASSERT_TRUE(xServer.use()) << "Xvfb did not start";
        cProgram player(playerArguments(phase), KESTRUNE_SOURCE_DIR, errors);
        ASSERT_TRUE(reachPhase(player, phase)) << "the player ended before the phase";

        kill(xServer.server->pid, SIGKILL);
        ASSERT_TRUE(pollUntil([&] { return player.hasExited(); })) << "the player hangs without its display";
        EXPECT_EQ(player.killedBy, 0) << "the player crashed";
        EXPECT_EQ(*player.exitCode, 1);
        const std::string said = readText(errors);
        const std::string line = "display connection lost; the demo stops\n";
        ASSERT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "said more than once: " << said;
    }
}
