// SPDX-License-Identifier: MIT
// The installed program as a user gets it: `cmake --install` into a prefix that is then moved
// elsewhere still renders the same pixels as the build tree; the desktop entry, the icon and the
// manual pages are there and agree with the programs; the Debian package has its dependencies
// computed from the linked libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "resources/png_loader.h"
#include "tests/support/png_files.h"
#include "tests/support/run_command.h"

namespace {
namespace fs = std::filesystem;

const std::string frame = " --size 160x120 --fps 10 --from 39500 --frames 40000 --quiet --out ";

bool haveProgram(const std::string& name) { return runShell("command -v " + name).status == 0; }

// The options a text names: every --word in it. Manual pages write the dash as \-.
std::set<std::string> optionsIn(std::string text)
{
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> options;
    const std::regex option("--[a-z]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

// One install for the whole suite, moved away from where it was installed.
class InstalledTree : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        staging = new cTempFolder();
        moved = new cTempFolder();
        installed = fs::path(moved->path) / "elsewhere";
        const cRun install = runShell(std::string(KESTRUNE_CMAKE) + " --install " KESTRUNE_BINARY_DIR " --prefix " +
                                      staging->path + "/usr");
        installOutput = install.output;
        if (install.status == 0) fs::rename(fs::path(staging->path) / "usr", installed);
    }
    static void TearDownTestSuite()
    {
        delete staging;
        delete moved;
    }
    void SetUp() override { ASSERT_TRUE(fs::is_directory(installed / "bin")) << installOutput; }

    static inline cTempFolder* staging = nullptr;
    static inline cTempFolder* moved = nullptr;
    static inline fs::path installed;
    static inline std::string installOutput;
};
}  // namespace

TEST_F(InstalledTree, MovedTreeRunFromTheRootGivesTheBuildTreesPixels)
{
    cTempFolder fromBuild, fromInstall;
    const cRun build = runShell("cd / && env -u KESTRUNE_DATA " KESTRUNE_BINARY_DIR "/kestrune-render" + frame +
                                fromBuild.path);
    ASSERT_EQ(build.status, 0) << build.output;
    const cRun moved = runShell("cd / && env -u KESTRUNE_DATA " + (installed / "bin/kestrune-render").string() + frame +
                                fromInstall.path);
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_EQ(moved.output, "") << "every asset was found";
    const std::string bytes = readFile(fromBuild.file("040000.png"));
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == readFile(fromInstall.file("040000.png"))) << "the installed tree draws other pixels";
}

TEST_F(InstalledTree, HoldsBothProgramsTheAssetsAndTheDesktopFiles)
{
    for (const char* file : {"bin/kestrune", "bin/kestrune-render", "share/kestrune/datas/logo.png",
                             "share/kestrune/datas/KoRiM_-_Tide_Of_Ages.mp3", "share/applications/kestrune.desktop",
                             "share/icons/hicolor/128x128/apps/kestrune.png", "share/man/man6/kestrune.6",
                             "share/man/man6/kestrune-render.6"}) {
        EXPECT_TRUE(fs::is_regular_file(installed / file)) << file;
    }
    cDecodedPicture icon;
    std::string error;
    ASSERT_TRUE(decodePng((installed / "share/icons/hicolor/128x128/apps/kestrune.png").string(), defaultMaxPictureSide,
                          icon, error))
        << error;
    EXPECT_EQ(icon.width, 128);
    EXPECT_EQ(icon.height, 128);
}

TEST_F(InstalledTree, DesktopEntryPassesTheValidator)
{
    if (!haveProgram("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is missing";
    const cRun check = runShell("desktop-file-validate " + (installed / "share/applications/kestrune.desktop").string());
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "");
}

TEST_F(InstalledTree, ManualPagesDescribeWhatHelpShowsAndTheVersion)
{
    for (const std::string program : {"kestrune", "kestrune-render"}) {
        SCOPED_TRACE(program);
        const cRun help = runShell("env -u DISPLAY " + (installed / "bin" / program).string() + " --help");
        ASSERT_EQ(help.status, 0) << help.output;
        const std::string page = readFile((installed / "share/man/man6" / (program + ".6")).string());
        EXPECT_EQ(optionsIn(help.output), optionsIn(page)) << "the options of --help and of the manual page differ";
        EXPECT_NE(page.find("\"kestrune " KESTRUNE_VERSION "\""), std::string::npos) << "the version";
    }
}

TEST(DebianPackage, DependsAreComputedFromTheLinkedLibraries)
{
    // CPack finds the programs to scan with file(1), then asks dpkg-shlibdeps.
    if (!haveProgram("dpkg-shlibdeps") || !haveProgram("file")) {
        GTEST_SKIP() << "dpkg-shlibdeps (package dpkg-dev) or file (package file) is missing";
    }
    cTempFolder folder;
    const cRun pack = runShell("cd " + folder.path + " && " KESTRUNE_CPACK " -G DEB --config " KESTRUNE_BINARY_DIR
                               "/CPackConfig.cmake -B " + folder.path);
    ASSERT_EQ(pack.status, 0) << pack.output;
    const std::string package = folder.file("kestrune_" KESTRUNE_VERSION "_amd64.deb");
    const cRun info = runShell("dpkg-deb -I " + package);
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Version: " KESTRUNE_VERSION), std::string::npos) << info.output;
    // Versioned library packages only a dependency scan of the programs would name.
    for (const char* library : {"libsdl2-2.0-0 (>=", "libsdl2-mixer-2.0-0 (>=", "libpng16-16 (>=", "libglew2.2 (>=",
                                "libfltk1.3 (>=", "libc6 (>="}) {
        EXPECT_NE(info.output.find(library), std::string::npos) << library << "\n" << info.output;
    }
    const cRun contents = runShell("dpkg-deb -c " + package);
    for (const char* file : {"./usr/bin/kestrune", "./usr/bin/kestrune-render", "./usr/share/kestrune/datas/logo.png",
                             "./usr/share/applications/kestrune.desktop"}) {
        EXPECT_NE(contents.output.find(file), std::string::npos) << file;
    }
}
