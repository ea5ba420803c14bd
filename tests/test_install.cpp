// SPDX-License-Identifier: MIT
// The installed program as a user gets it: `cmake --install` into a prefix that is then moved
// elsewhere still renders the same pixels as the build tree; the desktop entry, the metainfo, the
// icon and the manual pages are there and agree with the programs. The Debian packages as a
// distribution takes them: each holds its own files, the program's dependencies are computed
// from the linked libraries, lintian finds nothing to object to, and packing twice gives the same
// bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/png_loader.h"
#include "tests/support/png_files.h"
#include "tests/support/run_command.h"

namespace {
namespace fs = std::filesystem;

// Both renders get these options and then their own output folder, appended after the trailing
// --out. Each run is expected to write 040000.png there. The moved-tree test also requires empty
// output, so a message printed despite --quiet fails it.
const std::string frame = " --size 160x120 --fps 10 --from 39500 --frames 40000 --quiet --out ";

// `command -v` exits with 0 only when the shell resolves the name to a command. Tests use this to
// skip checks whose tool is not installed, instead of failing them.
bool haveProgram(const std::string& name) { return runShell("command -v " + name).status == 0; }

// The options a text names: every --word in it. Manual pages write the dash as \-.
std::set<std::string> optionsIn(std::string text)
{
    // Turning every escaped \- into - first makes "\-\-size" in a page source read as "--size".
    // Help text and page then yield the same names.
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    // A set, so repeated mentions collapse and order is irrelevant. The manual-page test compares
    // whole sets.
    std::set<std::string> options;
    // Only lowercase letters follow the two dashes. "--out=x" yields "--out", and a name with a
    // digit or inner dash stops at that character: "--no-net" yields "--no".
    const std::regex option("--[a-z]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

// One install for the whole suite, moved away from where it was installed.
class InstalledTree : public testing::Test {
protected:
    // Runs once before the suite's tests. It installs under staging/usr, then renames that folder
    // into a second temporary folder. The tree no longer sits at the prefix it was installed with,
    // and a path fixed at install time would point into the emptied staging folder.
    static void SetUpTestSuite()
    {
        staging = new cTempFolder();
        moved = new cTempFolder();
        installed = fs::path(moved->path) / "elsewhere";
        const cRun install = runShell(std::string(KESTRUNE_CMAKE) + " --install " KESTRUNE_BINARY_DIR " --prefix " +
                                      staging->path + "/usr");
        // Kept so that every test's SetUp can show why the install failed.
        installOutput = install.output;
        // The rename happens only after a successful install. Otherwise `installed` never exists,
        // and SetUp fails each test with the install output.
        if (install.status == 0) fs::rename(fs::path(staging->path) / "usr", installed);
    }
    static void TearDownTestSuite()
    {
        delete staging;
        delete moved;
    }
    // An ASSERT in SetUp ends the test before its body runs, so no test touches a missing tree.
    void SetUp() override { ASSERT_TRUE(fs::is_directory(installed / "bin")) << installOutput; }

    // Static inline members give the suite one shared install. The folders are created in
    // SetUpTestSuite and deleted in TearDownTestSuite.
    static inline cTempFolder* staging = nullptr;
    static inline cTempFolder* moved = nullptr;
    static inline fs::path installed;
    static inline std::string installOutput;
};
}  // namespace

TEST_F(InstalledTree, MovedTreeRunFromTheRootGivesTheBuildTreesPixels)
{
    cTempFolder fromBuild, fromInstall;
    // "cd /" leaves no project folder to find assets relative to. `env -u KESTRUNE_DATA` drops
    // that variable, so both runs must find their assets without either.
    const cRun build =
        runShell("cd / && env -u KESTRUNE_DATA " KESTRUNE_BINARY_DIR "/kestrune-render" + frame + fromBuild.path);
    ASSERT_EQ(build.status, 0) << build.output;
    const cRun moved = runShell("cd / && env -u KESTRUNE_DATA " + (installed / "bin/kestrune-render").string() + frame +
                                fromInstall.path);
    ASSERT_EQ(moved.status, 0) << moved.output;
    // Only the installed run must be silent; the build-tree run's output is just shown on failure.
    EXPECT_EQ(moved.output, "") << "every asset was found";
    const std::string bytes = readFile(fromBuild.file("040000.png"));
    // If the build run wrote nothing, the comparison below could pass on two empty reads, so an
    // empty result is refused first.
    ASSERT_FALSE(bytes.empty());
    // EXPECT_TRUE on == rather than EXPECT_EQ keeps the binary PNG bytes out of the failure
    // message.
    EXPECT_TRUE(bytes == readFile(fromInstall.file("040000.png"))) << "the installed tree draws other pixels";
}

TEST_F(InstalledTree, HoldsTheProgramsTheAssetsAndWhatDescribesThem)
{
    // Paths are relative to the moved prefix; manual pages and changelogs are expected gzipped.
    for (const char* file : {"bin/kestrune", "bin/kestrune-render", "share/kestrune/datas/logo.png",
                             "share/kestrune/datas/KoRiM_-_Tide_Of_Ages.mp3", "share/applications/kestrune.desktop",
                             "share/icons/hicolor/128x128/apps/kestrune.png", "share/man/man1/kestrune.1.gz",
                             "share/man/man1/kestrune-render.1.gz", "share/metainfo/org.kestrune.kestrune.metainfo.xml",
                             "share/doc/kestrune/copyright", "share/doc/kestrune/changelog.gz",
                             "share/doc/kestrune-data/copyright", "share/doc/kestrune-data/changelog.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(installed / file)) << file;
    }
    // Decoding shows the icon is a readable PNG whose size matches the 128x128 folder that holds
    // it, not just a file with the right name.
    cDecodedPicture icon;
    std::string error;
    ASSERT_TRUE(decodePng((installed / "share/icons/hicolor/128x128/apps/kestrune.png").string(), defaultMaxPictureSide,
                          icon, error))
        << error;
    EXPECT_EQ(icon.width, 128);
    EXPECT_EQ(icon.height, 128);
}

TEST_F(InstalledTree, DesktopEntryAndMetainfoPassTheValidators)
{
    // Each check names the tool to look for, the package to suggest when it is absent, and the
    // full command to run.
    const struct {
        const char* program;
        const char* package;
        std::string command;
    } checks[] = {
        {"desktop-file-validate", "desktop-file-utils",
         "desktop-file-validate " + (installed / "share/applications/kestrune.desktop").string()},
        {"appstreamcli", "appstream",
         "appstreamcli validate --pedantic --no-net " +
             (installed / "share/metainfo/org.kestrune.kestrune.metainfo.xml").string()},
    };
    for (const auto& check : checks) {
        // Failures inside the loop are tagged with the tool's name.
        SCOPED_TRACE(check.program);
        // A missing validator is reported on standard output and skipped, not failed, and the loop
        // goes on to the other check.
        if (!haveProgram(check.program)) {
            std::printf("skipped: %s (package %s) is missing\n", check.program, check.package);
            continue;
        }
        const cRun result = runShell(check.command);
        EXPECT_EQ(result.status, 0) << result.output;
    }
}

TEST_F(InstalledTree, ManualPagesDescribeWhatHelpShowsAndTheVersion)
{
    for (const std::string program : {"kestrune", "kestrune-render"}) {
        SCOPED_TRACE(program);
        // The display variable is removed, so --help must succeed for both programs even with no
        // display, as on a headless build machine.
        const cRun help = runShell("env -u DISPLAY " + (installed / "bin" / program).string() + " --help");
        ASSERT_EQ(help.status, 0) << help.output;
        const cRun page = runShell("gzip -dc " + (installed / "share/man/man1" / (program + ".1.gz")).string());
        ASSERT_EQ(page.status, 0) << page.output;
        // Both sides pass through optionsIn, so only the option names must agree; wording, order
        // and repeats may differ.
        EXPECT_EQ(optionsIn(help.output), optionsIn(page.output))
            << "the options of --help and of the manual page differ";
        // The page must contain the program name and build version as one quoted string.
        EXPECT_NE(page.output.find("\"kestrune " KESTRUNE_VERSION "\""), std::string::npos) << "the version";
    }
}

namespace {
// Splits on newlines. A final newline adds no empty element, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

// CPack finds the programs to scan with file(1), then asks dpkg-shlibdeps.
bool canPack() { return haveProgram("dpkg-shlibdeps") && haveProgram("file"); }

// Packs this build into a folder as a release does, with every time stamp the same.
cRun pack(const cTempFolder& folder)
{
    // -B puts the packages in the given folder, so two packs never overwrite each other. The fixed
    // SOURCE_DATE_EPOCH keeps time stamps equal between packs, which the twice-packing test relies
    // on.
    return runShell("cd " + folder.path +
                    " && SOURCE_DATE_EPOCH=1797163200 " KESTRUNE_CPACK " --config " KESTRUNE_BINARY_DIR
                    "/CPackConfig.cmake -B " +
                    folder.path);
}

// The packages of this build, packed once for the suite.
class DebianPackages : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without the tools packedFolder stays null, which SetUp turns into a skip for every test
        // in the suite.
        if (!canPack()) return;
        packedFolder = new cTempFolder();
        packed = pack(*packedFolder);
    }
    static void TearDownTestSuite() { delete packedFolder; }
    void SetUp() override
    {
        if (!packedFolder) GTEST_SKIP() << "dpkg-shlibdeps (package dpkg-dev) or file (package file) is missing";
        // A failed pack fails each test with CPack's output, rather than letting later dpkg-deb
        // calls fail obscurely.
        ASSERT_EQ(packed.status, 0) << packed.output;
    }
    // Names follow the Debian name_version_architecture.deb pattern: the program is built for
    // amd64, the data package for all.
    static std::string program() { return packedFolder->file("kestrune_" KESTRUNE_VERSION "_amd64.deb"); }
    static std::string data() { return packedFolder->file("kestrune-data_" KESTRUNE_VERSION "_all.deb"); }

    // The files a package holds, without its folders, sorted.
    static std::vector<std::string> filesOf(const std::string& package)
    {
        std::vector<std::string> files;
        // dpkg-deb writes the package's file tree as a tar stream and tar -t lists its entries.
        // Entries ending in "/" are folders and are dropped.
        for (const std::string& line : lines(runShell("dpkg-deb --fsys-tarfile " + package + " | tar -t").output)) {
            if (!line.empty() && line.back() != '/') files.push_back(line);
        }
        // Sorted so that the comparison does not depend on the order the archive stores entries
        // in.
        std::sort(files.begin(), files.end());
        return files;
    }

    static inline cTempFolder* packedFolder = nullptr;
    static inline cRun packed;
};
}  // namespace

TEST_F(DebianPackages, ProgramDependsOnItsDataAndTheLinkedLibraries)
{
    // -I prints the control information, whose fields the searches below look for.
    const cRun info = runShell("dpkg-deb -I " + program());
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Version: " KESTRUNE_VERSION), std::string::npos) << info.output;
    // Versioned library packages only a dependency scan of the programs would name.
    for (const char* library :
         {"kestrune-data (= " KESTRUNE_VERSION ")", "libsdl2-2.0-0 (>=", "libsdl2-mixer-2.0-0 (>=", "libpng16-16 (>=",
          "libglew2.2 (>=", "libfltk1.3 (>=", "libc6 (>="}) {
        // Each entry is matched as a substring. "(>=" only checks that some minimum version is
        // stated, not which one.
        EXPECT_NE(info.output.find(library), std::string::npos) << library << "\n" << info.output;
    }
    // -f prints only the named fields that exist. Exactly one line therefore also proves the data
    // package has no Depends field.
    const cRun dataInfo = runShell("dpkg-deb -f " + data() + " Architecture Depends");
    EXPECT_EQ(dataInfo.output, "Architecture: all\n") << "the assets fit every architecture and need nothing";
}

TEST_F(DebianPackages, EachHoldsItsOwnFiles)
{
    // Written in sorted order, because filesOf sorts and EXPECT_EQ compares the vectors element by
    // element.
    const std::vector<std::string> programFiles = {
        "./usr/bin/kestrune",
        "./usr/bin/kestrune-render",
        "./usr/share/applications/kestrune.desktop",
        "./usr/share/doc/kestrune/changelog.gz",
        "./usr/share/doc/kestrune/copyright",
        "./usr/share/icons/hicolor/128x128/apps/kestrune.png",
        "./usr/share/man/man1/kestrune-render.1.gz",
        "./usr/share/man/man1/kestrune.1.gz",
        "./usr/share/metainfo/org.kestrune.kestrune.metainfo.xml",
    };
    EXPECT_EQ(filesOf(program()), programFiles);

    std::vector<std::string> dataFiles = {"./usr/share/doc/kestrune-data/changelog.gz",
                                          "./usr/share/doc/kestrune-data/copyright"};
    // The expected data files come from the source datas folder, so any asset added there must
    // also appear in the package. Directory order is unspecified, hence the sort below.
    for (const auto& entry : fs::directory_iterator(KESTRUNE_SOURCE_DIR "/datas")) {
        dataFiles.push_back("./usr/share/kestrune/datas/" + entry.path().filename().string());
    }
    std::sort(dataFiles.begin(), dataFiles.end());
    EXPECT_EQ(filesOf(data()), dataFiles);
}

TEST_F(DebianPackages, PackingTwiceGivesTheSameBytes)
{
    // A fresh folder for a second pack, compared file by file with the suite's first one.
    cTempFolder second;
    const cRun again = pack(second);
    ASSERT_EQ(again.status, 0) << again.output;
    for (const std::string name :
         {"kestrune_" KESTRUNE_VERSION "_amd64.deb", "kestrune-data_" KESTRUNE_VERSION "_all.deb"}) {
        SCOPED_TRACE(name);
        const std::string bytes = readFile(packedFolder->file(name));
        ASSERT_FALSE(bytes.empty());
        // The bytes are compared with == so that a mismatch does not print the whole package.
        EXPECT_TRUE(bytes == readFile(second.file(name)));
    }
}

TEST_F(DebianPackages, LintianFindsNoErrorOrWarning)
{
    if (!haveProgram("lintian")) GTEST_SKIP() << "lintian is missing";
    // lintian's exit status is not checked; only its output lines are.
    const cRun check = runShell("lintian --pedantic " + program() + " " + data());
    for (const std::string& line : lines(check.output)) {
        // rfind(tag, 0) == 0 is a starts-with test. Lines starting "E: " or "W: " fail, and any
        // other tag passes.
        EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;
    }
}
