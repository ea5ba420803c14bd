// SPDX-License-Identifier: MIT
// The binary input stream: sizes, reads at the end of the data, seeking, NUL-ended strings.
#include <gtest/gtest.h>

#include <cstring>

#include "resources/input.h"
#include "tests/support/png_files.h"

namespace {

class InputFile : public testing::Test {
protected:
    cTempFolder folder;

    std::string fileWith(const std::string& bytes)
    {
        folder.write("data.bin", bytes);
        return folder.file("data.bin");
    }
};

}  // namespace

TEST_F(InputFile, ReadsWordsAsStoredAndFailsPastTheEnd)
{
    cInputFile input(fileWith(std::string("\x01\x00\x00\x00\x00\x00\x80\x3f\xff\xee", 10)));
    ASSERT_TRUE(input.isOpen());
    EXPECT_EQ(input.getSize(), 10);
    std::int32_t word = 0;
    EXPECT_TRUE(input.readInt(word));
    EXPECT_EQ(word, 1);
    float number = 0.0f;
    EXPECT_TRUE(input.readFloat(number));
    EXPECT_EQ(number, 1.0f);
    // The last two bytes are copied, but a 4-byte read needs four.
    std::uint32_t unsignedWord = 0;
    EXPECT_FALSE(input.readUInt(unsignedWord));
    EXPECT_EQ(unsignedWord & 0xFFFFu, 0xEEFFu);
    char byte = 'q';
    EXPECT_FALSE(input.readChar(byte));
    EXPECT_EQ(byte, 'q');
}

TEST_F(InputFile, BlockReadCountsWholeElements)
{
    cInputFile input(fileWith("abcdefghij"));
    char buffer[12] = {};
    EXPECT_EQ(input.read(4, 3, buffer), 2u);
    EXPECT_EQ(std::string(buffer, 10), "abcdefghij");
}

TEST_F(InputFile, SeeksFromEachOrigin)
{
    cInputFile input(fileWith("0123456789"));
    EXPECT_TRUE(input.seek(-4, 1));
    EXPECT_EQ(input.tell(), 6);
    EXPECT_TRUE(input.seek(2, 2));
    EXPECT_EQ(input.tell(), 8);
    EXPECT_TRUE(input.seek(3, 0));
    EXPECT_EQ(input.tell(), 3);
    EXPECT_FALSE(input.seek(0, 3));
    EXPECT_FALSE(input.seek(0, -1));
    EXPECT_EQ(input.tell(), 3);
}

TEST_F(InputFile, StringsEndWithOneNul)
{
    cInputFile input(fileWith(std::string("xyz\0w", 5)));
    std::string text;
    EXPECT_EQ(input.readString(text), 4);
    EXPECT_EQ(text, std::string("xyz\0", 4));
    char byte = 0;
    EXPECT_TRUE(input.readChar(byte));
    EXPECT_EQ(byte, 'w');

    // Cut off by the end of the file: the NUL is added but not counted.
    cInputFile cut(fileWith("ab"));
    EXPECT_EQ(cut.readString(text), 2);
    EXPECT_EQ(text, std::string("ab\0", 3));
    EXPECT_EQ(cut.readString(text), 0);
    EXPECT_EQ(text, std::string("\0", 1));
}

TEST_F(InputFile, StringStopsAtAReadError)
{
    cInputFile input(fileWith(""));
    // A stream open for writing only fails every read with its error flag, not end of file.
    std::fclose(input.file);
    input.file = std::fopen(folder.file("data.bin").c_str(), "wb");
    ASSERT_NE(input.file, nullptr);
    std::string text = "old";
    EXPECT_EQ(input.readString(text), 0);
    EXPECT_EQ(text, std::string("\0", 1));
}

TEST_F(InputFile, ClosedMissingOrFolderStreamsReadNothing)
{
    cInputFile closed(fileWith("0123456789"));
    EXPECT_TRUE(closed.close());
    cInputFile missing(folder.file("missing.bin"));
    cInputFile directory(folder.path);
    for (cInputFile* input : {&closed, &missing, &directory}) {
        EXPECT_FALSE(input->isOpen());
        std::int32_t word = 7;
        EXPECT_FALSE(input->readInt(word));
        EXPECT_EQ(word, 7);
        char buffer[4];
        EXPECT_EQ(input->read(1, 4, buffer), 0u);
        std::string text = "old";
        EXPECT_EQ(input->readString(text), 0);
        EXPECT_EQ(text, "");
        EXPECT_EQ(input->tell(), 0);
        EXPECT_FALSE(input->seek(0, 0));
    }
    EXPECT_EQ(closed.getSize(), 10);
    EXPECT_EQ(missing.getSize(), 0);
    EXPECT_EQ(directory.getSize(), 0);

    // A closed stream can be opened again, on the same file or another.
    EXPECT_TRUE(closed.open(folder.file("data.bin")));
    EXPECT_EQ(closed.getSize(), 10);
}
