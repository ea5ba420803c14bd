// The player's command line: what it accepts, what it refuses before any window opens, and
// the version that the build and the package share.
#include <gtest/gtest.h>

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
        cAspect aspect = cAspect::keep;
    } cases[] = {
        {{}, cAction::run, "", ""},
        {{"--aspect", "fill"}, cAction::run, "", "", cAspect::fill},
        {{"--aspect", "fill", "--aspect", "keep"}, cAction::run, "", ""},
        {{"--aspect", "sideways"}, cAction::fail, "", "bad value for --aspect: \"sideways\" (expected keep or fill)"},
        {{"--aspect"}, cAction::fail, "", "missing keep|fill after --aspect"},
        {{"--help"}, cAction::help, "", "--aspect keep|fill"},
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
        EXPECT_EQ(parsed.options.aspect, c.aspect);
        EXPECT_NE(parsed.text.find(c.text), std::string::npos) << parsed.text;
    }
}

TEST(PlayerOptions, BadArgumentsEndWithTwoBeforeAnyWindow)
{
    // No display at all: had the dialog or a window been tried, the program would say so.
    const cRun result = runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + player + " --data");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "kestrune: missing DIR after --data (see --help)\n");
}

TEST(PlayerOptions, HelpAndVersionNeedNoDisplay)
{
    const cRun help = runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + player + " --help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--data", "--help", "--version", "KESTRUNE_DATA"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    const cRun version = runShell("env -u DISPLAY " + player + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "kestrune " KESTRUNE_VERSION "\n");
}
