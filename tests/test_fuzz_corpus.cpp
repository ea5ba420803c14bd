// SPDX-License-Identifier: MIT
// Every file the fuzzers kept goes again through the entry point that found it, so a fixed
// finding stays fixed; the sanitizer build runs the same replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/entries.h"

namespace {
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(FuzzCorpus, EveryKeptInputHoldsTheRulesOfItsTarget)
{
    namespace fs = std::filesystem;
    for (const cFuzzTarget& target : fuzzTargets) {
        const fs::path folder = fs::path(KESTRUNE_SOURCE_DIR) / "tests/fuzz/corpus" / target.name;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        EXPECT_FALSE(files.empty()) << folder;
        for (const fs::path& file : files) {
            const std::vector<std::uint8_t> bytes = readBytes(file);
            EXPECT_EQ(target.entry(bytes.data(), bytes.size()), "") << file;
        }
    }
}
