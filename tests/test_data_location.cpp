// SPDX-License-Identifier: MIT
// Where the programs look for their assets: the order of the places, the build tree's source
// fallback only for programs inside it, and a message naming every place when none holds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/data_location.h"
#include "tests/support/png_files.h"

namespace {
namespace fs = std::filesystem;

// A machine in a temporary folder: working directory, program folders, build and source trees.
class DataSearch : public testing::Test {
protected:
    // Every folder this fixture makes, and the working directory it moves into, lies under this
    // temporary folder's path.
    cTempFolder root;
    // Taken when the fixture is built, before SetUp changes directory, so TearDown can go back to
    // it.
    fs::path previous = fs::current_path();
    // Keys are the names the cases use in their made and expected fields. "working" is the datas
    // folder inside the working directory SetUp enters. "beside" is a datas folder next to a
    // program in bin. The test expects "installed" to be found from a program in bin.
    std::map<std::string, fs::path> folders{
        {"option", fs::path(root.path) / "chosen"},
        {"environment", fs::path(root.path) / "from-environment"},
        {"working", fs::path(root.path) / "work/datas"},
        {"beside", fs::path(root.path) / "bin/datas"},
        {"installed", fs::path(root.path) / "share/kestrune/datas"},
        {"source", fs::path(root.path) / "source/datas"},
    };

    // A relative "datas" then resolves to folders["working"], which is why a later test sees found
    // == "datas".
    void SetUp() override
    {
        // The folder must exist first, because std::filesystem::current_path throws when asked to
        // enter a missing directory.
        fs::create_directories(fs::path(root.path) / "work");
        fs::current_path(fs::path(root.path) / "work");
    }
    // Restores the directory so the next test does not start inside this test's temporary folder.
    void TearDown() override { fs::current_path(previous); }

    // Fields go in order: --data choice, environment choice, program path, build tree, source
    // datas. The program path is programFolder/kestrune, so passing root/build puts the program
    // inside the build tree and allows the source tree to be searched. No build/datas folder is
    // ever made, but root/build/datas is still searched for a program in build.
    cDataSearch search(const fs::path& programFolder) const
    {
        return {folders.at("option").string(), folders.at("environment").string(),
                (programFolder / "kestrune").string(), (fs::path(root.path) / "build").string(),
                folders.at("source").string()};
    }
};
}  // namespace

TEST_F(DataSearch, TakesTheFirstPlaceThatHoldsAFolder)
{
    const struct {
        const char* name;
        // Keys of folders to create for this case; every other folder in the map is removed.
        std::set<std::string> made;
        const char* programIn;  // "bin" beside the installed tree, or "build" (a build-tree program)
        const char* expected;   // the folder found, empty for none
    } cases[] = {
        {"everything", {"option", "environment", "working", "beside", "installed", "source"}, "build", "option"},
        {"no --data folder", {"environment", "working", "beside", "installed", "source"}, "build", "environment"},
        {"working directory", {"working", "beside", "installed", "source"}, "build", "working"},
        {"beside the program", {"beside", "installed", "source"}, "bin", "beside"},
        {"installed tree", {"installed", "source"}, "bin", "installed"},
        {"source tree from the build tree", {"source"}, "build", "source"},
        {"source tree ignored outside it", {"source"}, "bin", ""},
        {"nothing", {}, "build", ""},
    };
    // Each case rebuilds the tree itself, so an earlier case's folders cannot be found by a later
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, folder] : folders) {
            fs::remove_all(folder);
            if (c.made.count(name)) fs::create_directories(folder);
        }
        // found is only compared when the search succeeds, so its starting text is never checked.
        std::string found = "unchanged", message;
        // dataPlaces turns the search into the ordered list of places, and findDataFolder takes
        // the first one that exists.
        const bool ok = findDataFolder(dataPlaces(search(fs::path(root.path) / c.programIn)), found, message);
        // An empty expected name means no place holds a folder, so the call must fail.
        EXPECT_EQ(ok, *c.expected != '\0') << message;
        if (!ok) continue;
        const fs::path expected = folders.at(c.expected);
        // Paths are compared with equivalent, not as strings, because the working-directory folder
        // comes back relative ("datas") while the expected path is absolute.
        EXPECT_TRUE(fs::equivalent(found, expected)) << found;
        // A --data folder that is not there is said when another folder is used instead.
        EXPECT_EQ(message.empty(), c.made.count("option") == 1) << message;
    }
}

// Only root/work exists, made by SetUp, so every place is missing.
TEST_F(DataSearch, NothingFoundNamesEveryPlaceSearched)
{
    std::string found, message;
    ASSERT_FALSE(findDataFolder(dataPlaces(search(fs::path(root.path) / "build")), found, message));
    // rfind from position 0 returns 0 only when the message starts with the prefix.
    EXPECT_EQ(message.rfind("no asset folder; searched ", 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    const fs::path work = fs::path(root.path) / "work";
    // As the message shows them: normal form, with the system's own separators.
    const auto shown = [](const fs::path& path) { return path.lexically_normal().string(); };
    // The build tree's datas folder is checked by path alone, without a label; only whether each
    // place appears is tested, not their order.
    for (const std::string& place :
         {shown(folders.at("option")) + " (--data)", shown(folders.at("environment")) + " (KESTRUNE_DATA)",
          shown(work / "datas") + " (working directory)", shown(fs::path(root.path) / "build/datas"),
          shown(folders.at("installed")) + " (installed)", shown(folders.at("source")) + " (source tree)"}) {
        EXPECT_NE(message.find(place), std::string::npos) << place << "\n" << message;
    }
}

// Only the working directory's folder exists, while the --data and environment choices name
// missing folders.
TEST_F(DataSearch, AMistypedChoiceIsSaidWhenAnotherFolderIsUsed)
{
    fs::create_directories(folders.at("working"));
    std::string found, message;
    ASSERT_TRUE(findDataFolder(dataPlaces(search(fs::path(root.path) / "bin")), found, message));
    // The working-directory folder is returned relative to the working directory.
    EXPECT_EQ(found, "datas");
    // Each missing choice is reported in search order, joined with "; ", and is followed by the
    // folder used and its label.
    EXPECT_EQ(message, "--data " + folders.at("option").string() + " is not a folder; KESTRUNE_DATA " +
                           folders.at("environment").string() + " is not a folder; using datas (working directory)");
}

// Same empty tree as before, but with both choices unset instead of naming missing folders.
TEST_F(DataSearch, UnsetChoicesAreNotSearched)
{
    cDataSearch bare = search(fs::path(root.path) / "bin");
    // Empty strings count as not set, so these two places drop out of the search and out of the
    // message.
    bare.option.clear();
    bare.environment.clear();
    std::string found, message;
    ASSERT_FALSE(findDataFolder(dataPlaces(bare), found, message));
    EXPECT_EQ(message.find("--data"), std::string::npos) << message;
    EXPECT_EQ(message.find("KESTRUNE_DATA"), std::string::npos) << message;
}
