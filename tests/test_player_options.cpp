// SPDX-License-Identifier: MIT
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

// Takes the list by value and puts a program name in front of it, so the parser sees the same
// layout as a real argv, with the options starting at index 1. The caller's list stays untouched.
cParsedCommandLine parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "kestrune");
    // The count comes from the vector after the insert. An empty case therefore passes 1, the name
    // alone.
    return parsePlayerCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// Width, height and rate in one comparable text.
std::string modeText(const std::optional<cModeRequest>& mode)
{
    // An empty optional becomes "none". Absence then equals absence and differs from every mode,
    // including a mode of 0x0@0.
    if (!mode) return "none";
    // For example, {640, 480, 0} gives "640x480@0". As text, two optional modes compare with
    // EXPECT_EQ, and both sides are printed readably when they differ.
    return std::to_string(mode->width) + "x" + std::to_string(mode->height) + "@" + std::to_string(mode->refreshRate);
}

// KESTRUNE_BINARY_DIR is pasted onto the literal at compile time. The shell tests below run this
// built player directly.
const std::string player = KESTRUNE_BINARY_DIR "/kestrune";
}  // namespace

// Each row checks the action, the data folder, the aspect and a piece of the message. A later
// --aspect or --data replaces an earlier one. The row "--data x --help --bogus" shows that --help
// still wins over an unknown option that follows it, and that the folder read before it is kept.
TEST(PlayerOptions, ReadsEachOptionAndRefusesWhatItDoesNotKnow)
{
    const struct {
        std::vector<const char*> arguments;
        cAction action;
        const char* dataFolder;
        // An empty piece is always found, because find("") returns 0. Rows with "" therefore
        // accept any message.
        const char* text;  // a part of the text that must be there
        // Rows that leave this out expect keep. This includes the refused rows, so a refusal must
        // not change the aspect.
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
        // The pointer difference gives the row's index, so a failure in the fourth row is reported
        // as "case 3".
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const cParsedCommandLine parsed = parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        // Rows that never set --data, and rows that fail, expect the folder to stay the empty
        // string.
        EXPECT_EQ(parsed.options.dataFolder, c.dataFolder);
        EXPECT_EQ(parsed.options.aspect, c.aspect);
        // The message is streamed on failure, so the actual text appears next to the missing
        // piece.
        EXPECT_NE(parsed.text.find(c.text), std::string::npos) << parsed.text;
    }
}

// fullscreen stays unset unless --fullscreen or --windowed is given, and the last of the two wins.
// A repeated --mode or --vsync also keeps the last value. A mode without "@" carries a rate of 0.
TEST(PlayerOptions, ReadsTheDisplayOptions)
{
    const struct {
        std::vector<const char*> arguments;
        std::optional<bool> fullscreen;
        std::optional<cModeRequest> mode;
        bool noDialog;
        cVsync vsync;
    } cases[] = {
        {{}, std::nullopt, std::nullopt, false, cVsync::on},
        {{"--fullscreen"}, true, std::nullopt, false, cVsync::on},
        {{"--fullscreen", "--windowed"}, false, std::nullopt, false, cVsync::on},
        {{"--windowed", "--fullscreen"}, true, std::nullopt, false, cVsync::on},
        {{"--no-dialog", "--mode", "640x480"}, std::nullopt, cModeRequest{640, 480, 0}, true, cVsync::on},
        {{"--mode", "1024x768@75", "--mode", "800x600"}, std::nullopt, cModeRequest{800, 600, 0}, false, cVsync::on},
        {{"--vsync", "off"}, std::nullopt, std::nullopt, false, cVsync::off},
        {{"--vsync", "adaptive", "--vsync", "on"}, std::nullopt, std::nullopt, false, cVsync::on},
        {{"--vsync", "adaptive", "--no-dialog"}, std::nullopt, std::nullopt, true, cVsync::adaptive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const cParsedCommandLine parsed = parse(c.arguments);
        // ASSERT stops the whole test at the first row that does not parse, because its options
        // would be meaningless to compare.
        ASSERT_EQ(parsed.action, cAction::run) << parsed.text;
        EXPECT_EQ(parsed.options.fullscreen, c.fullscreen);
        // The modes are compared through modeText, so an unset mode on either side shows up as
        // "none".
        EXPECT_EQ(modeText(parsed.options.mode), modeText(c.mode));
        EXPECT_EQ(parsed.options.noDialog, c.noDialog);
        EXPECT_EQ(parsed.options.vsync, c.vsync);
    }
}

// Whole decimal numbers only: what sscanf would let through (signs, spaces, trailing text) is
// refused, and so are sizes no display or window has.
TEST(PlayerOptions, ModesAreWidthByHeightWithAnOptionalRate)
{
    // Sides run from 1 to 8192 and a written rate from 1 to 1000. A rate of 0 means only "no rate
    // given" and is refused when written out. An uppercase X, an empty rate, a second "@" and a
    // width too large to hold are all refused.
    const struct {
        const char* text;
        std::optional<cModeRequest> mode;
    } cases[] = {
        {"640x480", cModeRequest{640, 480, 0}},
        {"1920x1080@144", cModeRequest{1920, 1080, 144}},
        {"8192x8192@1000", cModeRequest{8192, 8192, 1000}},
        {"1x1@1", cModeRequest{1, 1, 1}},
        {"banana", std::nullopt},
        {"", std::nullopt},
        {"640", std::nullopt},
        {"640x", std::nullopt},
        {"x480", std::nullopt},
        {"640X480", std::nullopt},
        {"640x480@", std::nullopt},
        {"640x480@60Hz", std::nullopt},
        {"640x480 ", std::nullopt},
        {" 640x480", std::nullopt},
        {"+640x480", std::nullopt},
        {"-640x480", std::nullopt},
        {"640x-480", std::nullopt},
        {"0x480", std::nullopt},
        {"640x480@0", std::nullopt},
        {"8193x600", std::nullopt},
        {"640x480@1001", std::nullopt},
        {"99999999999999999999x480", std::nullopt},
        {"640x480@60@60", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // This calls parseModeRequest directly, with no command line around it, so only the mode
        // grammar is under test.
        EXPECT_EQ(modeText(parseModeRequest(c.text)), modeText(c.mode));
    }
}

// Values are milliseconds, or seconds with an "s" suffix: "1.5s" gives 1500. --start must lie
// below 162000: 161999 is accepted and "162s" is refused. --to may reach 162000 exactly, but not
// 162001 and not 0.
TEST(PlayerOptions, StartAndToTakeMillisecondsOrSecondsWithinTheDemo)
{
    const struct {
        const char* option;
        const char* value;
        std::optional<double> time;  // nothing when refused
    } cases[] = {
        {"--start", "0", 0.0},
        {"--start", "90000", 90000.0},
        {"--start", "90s", 90000.0},
        {"--start", "1.5s", 1500.0},
        {"--start", "161999", 161999.0},
        {"--start", "-5", {}},
        {"--start", "-5s", {}},
        {"--start", "5x", {}},
        {"--start", "s", {}},
        {"--start", "5ss", {}},
        {"--start", " 5", {}},
        {"--start", "nan", {}},
        {"--start", "inf", {}},
        {"--start", "162s", {}},
        {"--start", "1e9", {}},
        // The end is where --to may stop, not where --start may begin.
        {"--to", "162s", 162000.0},
        {"--to", "90s", 90000.0},
        {"--to", "162001", {}},
        {"--to", "0", {}},
        {"--to", "-1s", {}},
        {"--to", "x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        // Each value is parsed alone, so the check of --to against --start meets the default
        // start.
        const cParsedCommandLine parsed = parse({c.option, c.value});
        if (c.time) {
            EXPECT_EQ(parsed.action, cAction::run) << parsed.text;
            // --to is optional, so value_or(-1.0) makes an unset result fail the comparison
            // instead of throwing. --start is a plain number.
            EXPECT_EQ(c.option == std::string("--to") ? parsed.options.to.value_or(-1.0) : parsed.options.start,
                      *c.time);
        } else {
            EXPECT_EQ(parsed.action, cAction::fail);
            // A refusal must name the option it refuses, so the user can tell which of the two
            // times was wrong.
            EXPECT_NE(parsed.text.find(c.option), std::string::npos) << parsed.text;
        }
    }
}

// --benchmark-out alone turns the benchmark on. --to equal to --start is refused. So is a --to
// given before a larger --start, which shows that the two are compared only after every argument
// is read.
TEST(PlayerOptions, BenchmarkOptionsAndTheirSpan)
{
    const struct {
        std::vector<const char*> arguments;
        bool benchmark;
        const char* out;
        bool music;
        const char* refused;  // null when accepted
    } cases[] = {
        {{}, false, "", false, nullptr},
        {{"--benchmark"}, true, "", false, nullptr},
        {{"--benchmark-out", "run.json"}, true, "run.json", false, nullptr},
        {{"--benchmark", "--benchmark-music"}, true, "", true, nullptr},
        {{"--benchmark", "--start", "90s", "--to", "100s"}, true, "", false, nullptr},
        {{"--benchmark-out"}, false, "", false, "missing FILE after --benchmark-out"},
        {{"--benchmark", "--start", "90s", "--to", "90s"}, true, "", false, "--to must lie after --start"},
        {{"--to", "10s", "--start", "20s"}, false, "", false, "--to must lie after --start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const cParsedCommandLine parsed = parse(c.arguments);
        if (c.refused) {
            EXPECT_EQ(parsed.action, cAction::fail);
            // Refusals here are matched in full, not as a piece.
            EXPECT_EQ(parsed.text, c.refused);
            // A refused row has no options worth checking.
            continue;
        }
        EXPECT_EQ(parsed.action, cAction::run) << parsed.text;
        EXPECT_EQ(parsed.options.benchmark, c.benchmark);
        EXPECT_EQ(parsed.options.benchmarkOut, c.out);
        EXPECT_EQ(parsed.options.benchmarkMusic, c.music);
    }
}

// The delay may be negative or carry a "+" sign, and must lie within 10000 either way, limits
// included. Unit suffixes, leading spaces, nan and inf are refused.
TEST(PlayerOptions, AudioDelayTakesMillisecondsEitherWay)
{
    const struct {
        const char* value;
        std::optional<double> delay;  // nothing when refused
    } cases[] = {
        {"0", 0.0},     {"120", 120.0}, {"-80", -80.0}, {"+35.5", 35.5}, {"10000", 10000.0}, {"10001", {}},
        {"-10001", {}}, {"", {}},       {" 5", {}},     {"5ms", {}},     {"nan", {}},        {"inf", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.value + "\"");
        const cParsedCommandLine parsed = parse({"--audio-delay", c.value});
        if (c.delay) {
            EXPECT_EQ(parsed.action, cAction::run) << parsed.text;
            // Each accepted value, 35.5 included, is exact in binary, so exact equality holds.
            EXPECT_EQ(parsed.options.audioDelay, *c.delay);
        } else {
            EXPECT_EQ(parsed.action, cAction::fail);
            EXPECT_NE(parsed.text.find("--audio-delay"), std::string::npos) << parsed.text;
        }
    }
}

// Every refusal leaves with status 2 and exactly one line, "kestrune: " plus the reason plus "
// (see --help)". The "--no-dialog --mode 640x480@ --fullscreen" row shows that the bad mode is
// reported even with a valid option after it. The last row shows that the demo's end is named when
// --to passes it.
TEST(PlayerOptions, BadArgumentsEndWithTwoBeforeAnyWindow)
{
    const struct {
        const char* arguments;
        const char* said;
    } cases[] = {
        {"--data", "kestrune: missing DIR after --data (see --help)\n"},
        {"--bogus", "kestrune: unknown option --bogus (see --help)\n"},
        {"--mode banana", "kestrune: --mode wants WxH or WxH@HZ, not \"banana\" (see --help)\n"},
        {"--no-dialog --mode 640x480@ --fullscreen",
         "kestrune: --mode wants WxH or WxH@HZ, not \"640x480@\" (see --help)\n"},
        {"--vsync maybe", "kestrune: --vsync wants on, off or adaptive, not \"maybe\" (see --help)\n"},
        {"--windowed --vsync", "kestrune: missing on|off|adaptive after --vsync (see --help)\n"},
        {"--start -5",
         "kestrune: --start wants milliseconds or seconds with an s suffix, 0 or more, not -5 (see --help)\n"},
        {"--benchmark --start 20s --to 10s", "kestrune: --to must lie after --start (see --help)\n"},
        {"--benchmark --to 200s", "kestrune: --to 200s lies after the demo's end (162s) (see --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // No display at all: had the dialog or a window been tried, the program would say so.
        const cRun result = runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + player + " " + c.arguments);
        EXPECT_EQ(result.status, 2);
        // Whole-text equality also rules out any extra line.
        EXPECT_EQ(result.output, c.said);
    }
}

TEST(PlayerOptions, HelpAndVersionNeedNoDisplay)
{
    // --help must succeed with no display and list every option, the environment variable and the
    // keys named below.
    const cRun help = runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + player + " --help");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--data", "--start TIME", "--help", "--version", "KESTRUNE_DATA", "--windowed", "--fullscreen",
          "--mode WxH[@HZ]", "--no-dialog", "--vsync on|off|adaptive", "F11", "Space", "--to TIME", "--benchmark",
          "--benchmark-out FILE", "--benchmark-music", "--audio-delay MS"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    // Here only DISPLAY is removed.
    const cRun version = runShell("env -u DISPLAY " + player + " --version");
    EXPECT_EQ(version.status, 0);
    // KESTRUNE_VERSION is joined to the literal at compile time, so the player must print the very
    // version the build was given.
    EXPECT_EQ(version.output, "kestrune " KESTRUNE_VERSION "\n");
}
