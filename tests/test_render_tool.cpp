// SPDX-License-Identifier: MIT
// The offline renderer as a user runs it: argument errors, frame-exact reproducible PNGs, a
// frame's content, failures, and the video when ffmpeg is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/png_loader.h"
#include "tests/support/png_files.h"
#include "tests/support/run_command.h"

namespace {
// The renderer binary in the build tree; every test starts it through a shell and checks the cRun
// it returns, an exit status and the text the tool printed.
const std::string tool = KESTRUNE_BINARY_DIR "/kestrune-render";
// Small and near the frame, so each run takes a few seconds even on a loaded machine.
const std::string quickFrame = " --size 160x120 --fps 10 --from 39500 --frames 40000";

// Joins the tool and the arguments with one space, so the empty case in the argument table still
// runs the tool with no arguments at all.
cRun run(const std::string& arguments) { return runShell(tool + " " + arguments); }

// Tells whether a program can be found on the shell's search path, so video tests can skip when
// ffmpeg or ffprobe is absent.
bool haveProgram(const char* name)
{
    // `command -v` exits with 0 only when the name resolves, and its output is thrown away so it
    // stays out of the test log; any other status from std::system, including a shell that failed
    // to start, counts as absent.
    return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0;
}
}

// Every malformed command line must end with status 2 and print a message that starts with the
// tool's name. Many cases add "--frames 0 --out x" so that the required-output rule is met and the
// fault under test is the one that gets reported.
TEST(RenderToolArguments, BadArgumentsExitWithTwoAndSayWhatIsWrong)
{
    const struct {
        // The expected message is matched as a substring, so a long message such as the preset
        // list needs only its opening words.
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--bogus 1", "unknown option --bogus"},
        {"--size 160by120 --frames 0 --out x", "bad size \"160by120\""},
        {"--size 0x120 --frames 0 --out x", "bad size"},
        {"--fps 0 --frames 0 --out x", "--fps must be between 0 and 1000"},
        {"--fps ten --frames 0 --out x", "bad number for --fps: \"ten\""},
        {"--frames 10,,20 --out x", "bad number for --frames"},
        {"--from 500 --frames 100 --out x", "a listed frame lies before --from"},
        {"--to 500 --frames 600 --out x", "a listed frame lies after --to"},
        {"--from 500 --to 400 --video x.mp4", "--to must lie after --from"},
        {"--frames 100", "--frames and --out, or --video, are required"},
        {"--out x", "--frames and --out, or --video, are required"},
        {"", "--frames and --out, or --video, are required"},
        {"--video x.mp4 --frames 100 --out x", "--video excludes --frames and --out"},
        {"--video x.mp4 --size 161x120", "--video needs an even width and height"},
        {"--seed -3 --frames 0 --out x", "--seed must be a whole number"},
        {"--frames", "missing value after --frames"},
        {"--aspect sideways --frames 0 --out x", "bad value for --aspect: \"sideways\" (expected keep or fill)"},
        {"--video x.mp4 --preset quick", "bad value for --preset: \"quick\" (expected ultrafast, superfast,"},
        {"--video x.mp4 --preset", "missing value after --preset"},
        {"--video x.mp4 --crf 52", "--crf must be a whole number from 0 to 51"},
        {"--video x.mp4 --crf -1", "--crf must be a whole number from 0 to 51"},
        {"--video x.mp4 --crf 20.5", "--crf must be a whole number from 0 to 51"},
        {"--video x.mp4 --crf high", "bad number for --crf: \"high\""},
        {"--frames 0 --out x --crf 20", "--preset and --crf are for --video only"},
        {"--frames 0 --out x --preset fast", "--preset and --crf are for --video only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const cRun result = run(c.arguments);
        EXPECT_EQ(result.status, 2);
        // rfind starting at position 0 can only match at 0, so this checks that the output begins
        // with the tool's name rather than merely containing it.
        EXPECT_EQ(result.output.rfind("kestrune-render: ", 0), 0u) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

// Only the presence of each option's name in the help text is checked, not how it is described.
TEST(RenderToolArguments, HelpDescribesTheOptions)
{
    const cRun result = run("--help");
    EXPECT_EQ(result.status, 0);
    for (const char* option : {"--size", "--aspect", "--seed", "--fps", "--from", "--to", "--frames", "--out",
                               "--video", "--preset", "--crf", "--quiet"}) {
        EXPECT_NE(result.output.find(option), std::string::npos) << option;
    }
}

// Identical arguments must give byte-identical PNGs. The second run leaves out --quiet, so it also
// shows that a normal run names each file it writes. Frame 40000 is saved as "040000.png", the
// time padded to six digits.
TEST(RenderToolFrames, SameArgumentsGiveTheSameBytes)
{
    cTempFolder first, second;
    ASSERT_EQ(run(quickFrame + " --quiet --out " + first.path).status, 0);
    const cRun again = run(quickFrame + " --out " + second.path);
    ASSERT_EQ(again.status, 0) << again.output;
    // The quiet first run is expected to say nothing; this run without --quiet must mention the
    // file.
    EXPECT_NE(again.output.find("040000.png"), std::string::npos) << "names the file it wrote";
    const std::string bytes = readFile(first.file("040000.png"));
    // An empty read would make the two files compare equal trivially, so the first file must have
    // content.
    ASSERT_FALSE(bytes.empty());
    // The comparison is a bool, so a failure does not print the PNG bytes into the log.
    EXPECT_TRUE(bytes == readFile(second.file("040000.png")));
}

// Time 40000 falls inside the span where the script table registers the cube field together with
// an interlace part. The decoded frame must match the requested 160x120 size and have three
// components, RGB with no alpha.
TEST(RenderToolFrames, CubeFieldFrameHasTheInterlaceRows)
{
    cTempFolder folder;
    ASSERT_EQ(run(quickFrame + " --quiet --out " + folder.path).status, 0);
    cDecodedPicture picture;
    std::string error;
    ASSERT_TRUE(decodePng(folder.file("040000.png"), defaultMaxPictureSide, picture, error)) << error;
    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 120);
    ASSERT_EQ(picture.components, 3);
    // The black interlace covers two rows of every four mostly, the other two a little: rows
    // 0 and 1 of each period are far darker than rows 2 and 3 over the whole picture.
    std::array<double, 4> phaseSum{};
    // Each row's bytes go into bucket y % 4, so rows 0, 4, 8, and so on add up in phaseSum[0].
    // With 120 rows each bucket gets 30 rows, which keeps the four sums comparable.
    for (int y = 0; y < picture.height; ++y) {
        for (int i = 0; i < picture.width * 3; ++i) {
            phaseSum[y % 4] += picture.pixels[static_cast<std::size_t>(y * picture.width * 3 + i)];
        }
    }
    // The darker of rows 2 and 3 is the baseline, so both dark phases must beat even the weaker of
    // the two light ones.
    const double lighter = std::min(phaseSum[2], phaseSum[3]);
    EXPECT_GT(lighter, 0.0) << "the scene shows between the rows";
    EXPECT_LT(phaseSum[0], 0.5 * lighter);
    EXPECT_LT(phaseSum[1], 0.5 * lighter);
}

// Nothing can be created under /proc, so the tool gets past argument parsing and fails when it
// writes. That gives status 1, kept apart from the 2 of argument errors, and a message naming the
// full path of the frame file.
TEST(RenderToolFrames, UnwritableFolderFailsWithOne)
{
    const cRun result = run(quickFrame + " --quiet --out /proc/kestrune-render-test");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("kestrune-render: /proc/kestrune-render-test/040000.png: cannot write the file"),
              std::string::npos)
        << result.output;
}

// With no usable X display the tool must exit with 1, print exactly one line that suggests
// xvfb-run, and write no frame.
TEST(RenderToolFrames, WithoutADisplayOneLineSaysToRenderUnderXvfb)
{
    const struct {
        const char* environment;
        const char* reason;
    } cases[] = {
        {"-u DISPLAY", "no X display (DISPLAY is not set)"},
        {"DISPLAY=:9876", "cannot open the X display :9876"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        cTempFolder folder;
        // WAYLAND_DISPLAY and SDL_VIDEODRIVER are removed, so only the DISPLAY setting of each
        // case decides which display the tool tries.
        const cRun result = runShell("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(c.environment) + " " +
                                     tool + quickFrame + " --out " + folder.path);
        EXPECT_EQ(result.status, 1);
        // The whole output is compared, not searched, so nothing else may be printed.
        EXPECT_EQ(result.output, "kestrune-render: " + std::string(c.reason) +
                                     "; `xvfb-run -a kestrune-render ...` renders headless\n");
        EXPECT_FALSE(std::filesystem::exists(folder.file("040000.png")));
    }
}

// Times are in milliseconds: 40000 to 41000 at 10 fps is 1000 / 100 = 10 frames. The bar must
// reach "10/10 frames", and ffprobe must find an H.264 yuv420p video stream of ten frames plus an
// AAC audio stream.
TEST(RenderToolVideo, WritesH264WithTheMusicAsAac)
{
    if (!haveProgram("ffmpeg") || !haveProgram("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
    cTempFolder folder;
    const std::string video = folder.file("span.mp4");
    const cRun result = run("--size 160x120 --fps 10 --from 40000 --to 41000 --video " + video);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("10/10 frames"), std::string::npos) << "progress bar: " << result.output;

    const std::string bytes = readFile(video);
    // Fast start: the index comes before the media data, so players start before the download ends.
    ASSERT_NE(bytes.find("moov"), std::string::npos);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
    // ffprobe prints one CSV line per stream. The ",10\n" check depends on the frame count ending
    // the video stream's line.
    const std::string streams =
        "ffprobe -v error -show_entries stream=codec_name,pix_fmt,nb_frames,duration -of csv=p=0 " + video;
    FILE* pipe = popen(streams.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 1024> text{};
    // A single fread of at most 1024 bytes is taken, and the string keeps only the count actually
    // read.
    const std::string probed(text.data(), std::fread(text.data(), 1, text.size(), pipe));
    pclose(pipe);
    EXPECT_NE(probed.find("h264,yuv420p"), std::string::npos) << probed;
    EXPECT_NE(probed.find(",10\n"), std::string::npos) << "ten frames: " << probed;
    EXPECT_NE(probed.find("aac"), std::string::npos) << probed;
}

// x264 writes its settings into the stream, so the file tells which preset and quality made it.
TEST(RenderToolVideo, PresetAndQualityReachTheEncoder)
{
    // The settings are read from the file's own bytes, so only ffmpeg is needed here, not ffprobe.
    if (!haveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const struct {
        const char* options;
        const char* crf;
        const char* subme;  // one setting that tells the presets apart
    } cases[] = {
        {"", "crf=18.0", "subme=1"},  // the default, superfast
        {"--preset ultrafast --crf 51", "crf=51.0", "subme=0"},
        {"--preset veryfast --crf 23", "crf=23.0", "subme=2"},
        {"--crf 10 --preset medium", "crf=10.0", "subme=7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        cTempFolder folder;
        const std::string video = folder.file("span.mp4");
        // The span 40000 to 40300 at 10 fps gives three frames, just enough to hold the encoder's
        // settings text.
        const cRun result = run(std::string("--size 160x120 --fps 10 --from 40000 --to 40300 --quiet ") + c.options +
                                " --video " + video);
        ASSERT_EQ(result.status, 0) << result.output;
        const std::string bytes = readFile(video);
        // x264 writes crf with one decimal, so "--crf 51" shows up as "crf=51.0".
        EXPECT_NE(bytes.find(c.crf), std::string::npos);
        EXPECT_NE(bytes.find(c.subme), std::string::npos);
    }
}

// The frames travel to ffmpeg a frame late, in the driver's layout, and ffmpeg turns them
// upright: each frame of a near-lossless video must still be the PNG of its own time, not a
// neighbour's, flipped or with red and blue swapped.
TEST(RenderToolVideo, EachVideoFrameIsTheFrameOfItsTime)
{
    // Five PNGs are rendered at 25000 to 25400, and a crf 0 video covers 25000 to 25500. At 10 fps
    // that is five frames 100 ms apart, the same five times. ffmpeg then splits the video into
    // v1.png to v5.png.
    if (!haveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    cTempFolder folder;
    // The acid tunnel: colourful, and moving from frame to frame.
    const std::string times[] = {"25000", "25100", "25200", "25300", "25400"};
    const std::string span = " --size 160x120 --fps 10 --from 25000 --quiet ";
    ASSERT_EQ(run(span + "--frames 25000,25100,25200,25300,25400 --out " + folder.path).status, 0);
    ASSERT_EQ(run(span + "--to 25500 --crf 0 --video " + folder.file("span.mp4")).status, 0);
    const cRun split = runShell("ffmpeg -v error -i " + folder.file("span.mp4") + " " + folder.file("v%d.png"));
    ASSERT_EQ(split.status, 0) << split.output;

    auto load = [](const std::string& path) {
        cDecodedPicture picture;
        std::string error;
        EXPECT_TRUE(decodePng(path, defaultMaxPictureSide, picture, error)) << error;
        EXPECT_EQ(picture.components, 3) << path;
        return picture.pixels;
    };
    std::vector<std::vector<unsigned char>> frames;
    // Adding "0" to the five-digit time gives the six-digit file name, for example "025000.png".
    for (const std::string& time : times) frames.push_back(load(folder.file("0" + time + ".png")));
    for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE("video frame " + std::to_string(k));
        // ffmpeg's %d numbers its output from 1, so video frame k is file k + 1.
        const std::vector<unsigned char> decoded = load(folder.file("v" + std::to_string(k + 1) + ".png"));
        std::vector<double> meanDifference;
        for (const std::vector<unsigned char>& frame : frames) {
            ASSERT_EQ(frame.size(), decoded.size());
            double sum = 0.0;
            // The bytes are promoted to int before subtracting, so std::abs sees negative
            // differences. The result is each PNG's mean absolute difference per byte from this
            // decoded frame.
            for (std::size_t i = 0; i < frame.size(); ++i) sum += std::abs(frame[i] - decoded[i]);
            meanDifference.push_back(sum / static_cast<double>(frame.size()));
        }
        // Only the colour's halved resolution in yuv420p separates it from its own frame.
        EXPECT_LT(meanDifference[k], 4.0);
        for (std::size_t other = 0; other < frames.size(); ++other) {
            if (other != k) {
                // Every other PNG must be at least twice as far away as the frame's own, so a
                // video shifted by one frame fails.
                EXPECT_GT(meanDifference[other], 2.0 * meanDifference[k]) << "frame " << other;
            }
        }
        std::vector<unsigned char> swapped = decoded;
        // Swaps the first and third byte of each pixel. If the video had red and blue exchanged,
        // this copy would come close to the PNG, so it must instead be far from it.
        for (std::size_t i = 0; i + 2 < swapped.size(); i += 3) std::swap(swapped[i], swapped[i + 2]);
        double swappedSum = 0.0;
        for (std::size_t i = 0; i < swapped.size(); ++i) swappedSum += std::abs(frames[k][i] - swapped[i]);
        EXPECT_GT(swappedSum / static_cast<double>(swapped.size()), 2.0 * meanDifference[k]) << "red and blue differ";
    }
}

// With --quiet the output must not contain the word "frames" anywhere, so no progress bar is
// printed.
TEST(RenderToolVideo, QuietRendersWithoutProgress)
{
    if (!haveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    cTempFolder folder;
    const cRun result = run("--size 160x120 --fps 10 --from 40000 --to 40300 --quiet --video " + folder.file("q.mp4"));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("frames"), std::string::npos) << result.output;
}

TEST(RenderToolData, TheChosenFolderIsUsedAndAMissingOneIsSaid)
{
    cTempFolder empty, out;
    // The source tree's asset folder. It is the folder used when --data names no folder, and it
    // holds every asset, so using it prints nothing.
    const std::string sourceData = KESTRUNE_SOURCE_DIR "/datas";
    const struct {
        std::string environment;
        std::string options;
        // The cases show three things. --data and KESTRUNE_DATA are each honoured. --data wins
        // over the variable: the third case prints nothing even though the variable names the
        // empty folder. A --data path that is not a folder falls back to the source folder and
        // says so.
        std::string line;  // the line that shows which folder was used, empty for none
    } cases[] = {
        {"", "--data " + empty.path, empty.path + ": no asset files; the production plays without them"},
        {"KESTRUNE_DATA=" + empty.path, "", empty.path + ": no asset files"},
        {"KESTRUNE_DATA=" + empty.path, "--data " + sourceData, ""},
        {"", "--data /nonexistent/kestrune", "--data /nonexistent/kestrune is not a folder; using " + sourceData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.options);
        // From /, so only the choices and the build tree's fallback can find a folder.
        const cRun result = runShell("cd / && env " + c.environment + " " + tool + " " + c.options + quickFrame +
                                     " --quiet --out " + out.path);
        // Every case must still exit with 0; missing assets are reported, not fatal.
        EXPECT_EQ(result.status, 0) << result.output;
        if (c.line.empty()) {
            EXPECT_EQ(result.output, "") << "the source folder holds every asset";
        } else {
            EXPECT_NE(result.output.find(c.line), std::string::npos) << result.output;
        }
    }
}

TEST(RenderToolArguments, VersionIsTheProjects)
{
    const cRun result = run("--version");
    EXPECT_EQ(result.status, 0);
    // The version macro is a string literal joined at compile time, so the output must be exactly
    // the name, the version and a newline.
    EXPECT_EQ(result.output, "kestrune-render " KESTRUNE_VERSION "\n");
}
