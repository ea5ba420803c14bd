// SPDX-License-Identifier: MIT
// Hostile environments through the real engine (the offline renderer, so no dialog waits): broken
// or missing assets, an oversized picture, no music, a driver without assembly programs. The
// production must still play to its last frame, exit 0 and name each broken file once; and
// the demo itself must refuse to start without a display, in one line and with exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "resources/folder_scan.h"
#include "tests/support/png_files.h"
#include "tests/support/run_command.h"

namespace {
namespace fs = std::filesystem;

const fs::path sourceAssets = fs::path(KESTRUNE_SOURCE_DIR) / "datas";
const std::string musicName = "KoRiM_-_Tide_Of_Ages.mp3";

std::size_t linesNaming(const std::string& output, const std::string& name)
{
    std::size_t count = 0;
    for (std::size_t at = output.find(name); at != std::string::npos; at = output.find(name, at + 1)) ++count;
    return count;
}

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every file the demo loads or plays, by name.
std::vector<std::string> assetNames()
{
    std::vector<std::string> names = listAssetNames(sourceAssets.string());
    names.push_back(musicName);
    return names;
}

// A stage with the renderer copied in (so the search beside it and in the source tree finds nothing)
// and, unless a case removes it, a copy of the real asset folder to damage.
class HostileAssets : public testing::Test {
protected:
    cTempFolder stage;
    fs::path assets = fs::path(stage.path) / "datas";

    void SetUp() override
    {
        fs::create_directories(fs::path(stage.path) / "bin");
        fs::copy_file(KESTRUNE_BINARY_DIR "/kestrune-render", fs::path(stage.path) / "bin/kestrune-render");
        fs::copy(sourceAssets, assets);
    }

    // The whole timeline at one frame per second, small; the last frame proves the end was reached.
    cRun render(const std::string& environment = "")
    {
        return runShell("cd " + stage.path + " && " + environment +
                        " bin/kestrune-render --size 64x48 --fps 1 --frames 161999 --out out --quiet");
    }

    void expectPlayedToTheEnd(const cRun& run)
    {
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(fs::exists(fs::path(stage.path) / "out/161999.png")) << run.output;
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"}) {
            EXPECT_EQ(run.output.find(report), std::string::npos) << run.output;
        }
    }
};

}  // namespace

TEST_F(HostileAssets, MissingOrEmptyFolderIsSaidInOneLineAndThePartsSkipWhatTheyLack)
{
    const struct {
        const char* name;
        bool keepFolder;
        const char* line;
    } cases[] = {
        {"no folder", false, "kestrune-render: no asset folder; searched "},
        {"empty folder", true, "datas: no asset files; the production plays without them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(assets);
        fs::remove_all(fs::path(stage.path) / "out");
        if (c.keepFolder) fs::create_directory(assets);
        const cRun run = render();
        expectPlayedToTheEnd(run);
        EXPECT_EQ(linesNaming(run.output, c.line), 1u) << run.output;
        // Besides that line, only the music file is named: no line per asset the parts ask for.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2) << run.output;
        EXPECT_EQ(linesNaming(run.output, musicName), 1u) << run.output;
    }
}

TEST_F(HostileAssets, EveryBrokenFileIsNamedOnceAndTheProductionPlaysOn)
{
    std::mt19937 random(6);
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> damage;
        bool musicStillPlays;  // the decoder plays what is left of a cut music file
    } cases[] = {
        {"truncated to half", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }, true},
        {"random bytes",
         [&random](const std::string& bytes) {
             std::string noise(bytes.size(), '\0');
             for (char& byte : noise) byte = static_cast<char>(random());
             return noise;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(assets);
        fs::remove_all(fs::path(stage.path) / "out");
        fs::copy(sourceAssets, assets);
        for (const std::string& name : assetNames()) writeFile(assets / name, c.damage(readFile(sourceAssets / name)));
        const cRun run = render();
        expectPlayedToTheEnd(run);
        for (const std::string& name : assetNames()) {
            const std::size_t expected = name == musicName && c.musicStillPlays ? 0u : 1u;
            EXPECT_EQ(linesNaming(run.output, "datas/" + name + ":"), expected) << name << "\n" << run.output;
        }
    }
}

TEST_F(HostileAssets, APictureClaimingFourGigapixelsIsRefusedBeforeAnyAllocation)
{
    writeFile(assets / "logo.png", hugePngHeader());
    const cRun run = render();
    expectPlayedToTheEnd(run);
    EXPECT_EQ(linesNaming(run.output, "datas/logo.png:"), 1u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST_F(HostileAssets, MissingMusicOrProgramsAreSaidOnce)
{
    fs::remove(assets / musicName);
    const cRun withoutMusic = render();
    expectPlayedToTheEnd(withoutMusic);
    EXPECT_EQ(std::count(withoutMusic.output.begin(), withoutMusic.output.end(), '\n'), 1) << withoutMusic.output;
    EXPECT_EQ(linesNaming(withoutMusic.output, "datas/" + musicName + ":"), 1u) << withoutMusic.output;

    fs::copy_file(sourceAssets / musicName, assets / musicName);
    fs::remove_all(fs::path(stage.path) / "out");
    // Mesa takes the extensions off the driver's list, as an old driver would lack them.
    const cRun withoutPrograms = render("MESA_EXTENSION_OVERRIDE='-GL_ARB_vertex_program -GL_ARB_fragment_program'");
    expectPlayedToTheEnd(withoutPrograms);
    EXPECT_EQ(std::count(withoutPrograms.output.begin(), withoutPrograms.output.end(), '\n'), 1)
        << withoutPrograms.output;
    EXPECT_EQ(linesNaming(withoutPrograms.output, "the driver offers no ARB assembly programs"), 1u)
        << withoutPrograms.output;
}

TEST(HostileDisplay, WithoutADisplayTheDemoSaysItCannotOpenAWindowAndExitsWithOne)
{
    const cRun run = runShell("env -u DISPLAY -u WAYLAND_DISPLAY " KESTRUNE_BINARY_DIR "/kestrune");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
}
