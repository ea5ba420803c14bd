// SPDX-License-Identifier: MIT
// The Windows programs of scripts/build-windows.sh under Wine, against this build: a frame
// drawn by kestrune-render.exe matches this kestrune-render's frame of the same time, and the
// player shows its dialog, starts the demo on Enter and ends with 0 on Escape. Skipped when
// there is no Windows build ($KESTRUNE_WINDOWS_PROGRAMS, or build-windows/program).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "resources/png_loader.h"
#include "tests/support/png_files.h"
#include "tests/support/run_command.h"
#include "tests/support/x_session.h"

namespace {
const std::string wine = KESTRUNE_SOURCE_DIR "/scripts/wine-run.sh";

std::string windowsPrograms()
{
    const char* folder = std::getenv("KESTRUNE_WINDOWS_PROGRAMS");
    return folder ? folder : KESTRUNE_SOURCE_DIR "/build-windows/program";
}

// Wine shows the whole file system as drive Z:.
std::string onDriveZ(const std::string& path) { return "Z:" + path; }

// Mean absolute difference per channel, in levels of 255; infinite when the pictures differ in size.
double meanDifference(const std::string& first, const std::string& second)
{
    cDecodedPicture a, b;
    std::string error;
    if (!decodePng(first, defaultMaxPictureSide, a, error) || !decodePng(second, defaultMaxPictureSide, b, error) ||
        a.pixels.size() != b.pixels.size() || a.pixels.empty()) {
        return INFINITY;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / static_cast<double>(a.pixels.size());
}
}

TEST(Wine, RenderedFramesMatchTheLinuxBuild)
{
    const std::string tool = windowsPrograms() + "/kestrune-render.exe";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "no Windows build at " << windowsPrograms();
    // Across the production; each drawn from half a second before, small, to stay quick.
    for (const int time : {12000, 41000, 77000, 113000, 151000}) {
        SCOPED_TRACE(std::to_string(time) + " ms");
        const std::string span =
            " --quiet --size 320x240 --from " + std::to_string(time - 500) + " --frames " + std::to_string(time);
        cTempFolder here, underWine;
        const cRun native = runShell(KESTRUNE_BINARY_DIR "/kestrune-render" + span + " --out " + here.path);
        ASSERT_EQ(native.status, 0) << native.output;
        const cRun emulated = runShell(wine + " " + tool + span + " --data " + onDriveZ(KESTRUNE_SOURCE_DIR "/datas") +
                                       " --out " + onDriveZ(underWine.path));
        ASSERT_EQ(emulated.status, 0) << emulated.output;
        char name[16];
        std::snprintf(name, sizeof name, "%06d.png", time);
        const double difference = meanDifference(here.file(name), underWine.file(name));
        EXPECT_LT(difference, 0.5);
        std::printf("[ frame    ] %d ms: mean difference %.3f of 255\n", time, difference);
    }
}

TEST(Wine, DialogStartsTheDemoOnEnterAndEscapeEndsIt)
{
    const std::string player = windowsPrograms() + "/kestrune.exe";
    if (!std::filesystem::exists(player)) GTEST_SKIP() << "no Windows build at " << windowsPrograms();
    const cXServer xServer;
    ASSERT_TRUE(xServer.use()) << "Xvfb did not start";
    // The source tree's assets, as "datas" in the working directory.
    cProgram program({wine, player}, KESTRUNE_SOURCE_DIR);
    ASSERT_GT(program.pid, 0);

    std::optional<cXWindow> dialog;
    ASSERT_TRUE(pollUntil([&] { return (dialog = mappedWindow("Kestrune")) || program.hasExited(); }));
    ASSERT_TRUE(dialog) << "the program ended before showing its dialog";
    sendKeys(*dialog, "Return");
    std::optional<cXWindow> demo;
    ASSERT_TRUE(pollUntil([&] { return (demo = mappedWindow("Kestrune demo")) || program.hasExited(); }));
    ASSERT_TRUE(demo) << "the program ended without opening the demo window";
    sendKeys(*demo, "Escape");
    ASSERT_TRUE(pollUntil([&] { return program.hasExited(); }));
    EXPECT_EQ(*program.exitCode, 0);
}
