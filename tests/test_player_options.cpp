// The player's command line: what it accepts, what it refuses before any window opens, and
// the version that the build and the package share.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "tests/support/run_command.h"

namespace {
using cAction = cParsedCommandLine::cAction;

cParsedCommandLine parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "kestrune");
    return parsePlayerCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

const std::string player = KESTRUNE_BINARY_DIR "/kestrune";
}  // namespace

TEST(PlayerOptions, ReadsEachOptionAndRefusesWhatItDoesNotKnow)
{
    const struct {
        std::vector<const char*> arguments;
        cAction action;
        const char* dataFolder;
        const char* text;  // a part of the text that must be there
    } cases[] = {
        {{}, cAction::run, "", ""},
        {{"--data", "/srv/assets"}, cAction::run, "/srv/assets", ""},
        {{"--data", "a", "--data", "b"}, cAction::run, "b", ""},
        {{"--help"}, cAction::help, "", "--data DIR"},
        {{"--version"}, cAction::version, "", "kestrune " KESTRUNE_VERSION "\n"},
        {{"--data", "x", "--help", "--bogus"}, cAction::help, "x", "usage: kestrune"},
        {{"--bogus"}, cAction::fail, "", "unknown option --bogus"},
        {{"-d"}, cAction::fail, "", "unknown option -d"},
        {{"datas"}, cAction::fail, "", "unexpected argument datas"},
        {{"--data"}, cAction::fail, "", "missing DIR after --data"},
        {{"--data", ""}, cAction::fail, "", "missing DIR after --data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const cParsedCommandLine parsed = parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.options.dataFolder, c.dataFolder);
        EXPECT_NE(parsed.text.find(c.text), std::string::npos) << parsed.text;
    }
}

TEST(PlayerOptions, StartTakesMillisecondsOrSecondsWithinTheDemo)
{
    const struct {
        const char* value;
        std::optional<double> start;  // nothing when refused
    } cases[] = {
        {"0", 0.0},      {"90000", 90000.0}, {"90s", 90000.0}, {"1.5s", 1500.0}, {"161999", 161999.0},
        {"-5", {}},      {"-5s", {}},        {"5x", {}},       {"s", {}},        {"5ss", {}},
        {" 5", {}},      {"nan", {}},        {"inf", {}},      {"162s", {}},     {"1e9", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const cParsedCommandLine parsed = parse({"--start", c.value});
        if (c.start) {
            EXPECT_EQ(parsed.action, cAction::run) << parsed.text;
            EXPECT_EQ(parsed.options.start, *c.start);
        } else {
            EXPECT_EQ(parsed.action, cAction::fail);
            EXPECT_NE(parsed.text.find(std::string("--start")), std::string::npos) << parsed.text;
            EXPECT_NE(parsed.text.find(c.value), std::string::npos) << parsed.text;
        }
    }
}

TEST(PlayerOptions, BadArgumentsEndWithTwoBeforeAnyWindow)
{
    // No display at all: had the dialog or a window been tried, the program would say so.
    const struct {
        const char* arguments;
        const char* said;
    } cases[] = {
        {"--data", "kestrune: missing DIR after --data (see --help)\n"},
        {"--start -5",
         "kestrune: --start wants milliseconds or seconds with an s suffix, 0 or more, not -5 (see --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const cRun result = runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + player + " " + c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.output, c.said);
    }
}

TEST(PlayerOptions, HelpAndVersionNeedNoDisplay)
{
    const cRun help = runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + player + " --help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--data", "--start TIME", "--help", "--version", "KESTRUNE_DATA", "F11", "Space"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    const cRun version = runShell("env -u DISPLAY " + player + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "kestrune " KESTRUNE_VERSION "\n");
}
