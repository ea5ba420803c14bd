// SPDX-License-Identifier: MIT
// The dialog's BMP decoder: row order, colour order and row padding, and the sizes it checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/dialog.h"

// Bytes of the program's built-in title picture, passed with their count to the decoder by the 300
// by 165 test.
extern const unsigned char titlePicture[];
extern const std::size_t titlePictureSize;

namespace {
// Writes value into count bytes starting at offset at, least significant byte first; for example
// (b, 18, 2, 4) stores 02 00 00 00. It does not grow the vector.
void putLittle(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) bytes[at + std::size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// A 2 x 2 picture, rows padded from 6 to 8 bytes; stored rows hold blue-green-red pixels.
std::vector<unsigned char> smallBitmap(int height = 2)
{
    // 54 bytes of headers (14 for the file header, 40 for the info header), then two stored rows
    // of 8 bytes each; the zero fill leaves the compression field at offset 30 set to 0.
    std::vector<unsigned char> bytes(54 + 16, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file size field holds 70, the whole vector.
    putLittle(bytes, 2, std::uint32_t(bytes.size()), 4);
    // Offset of the pixel data: straight after the 54 header bytes.
    putLittle(bytes, 10, 54, 4);
    // Size of the info header; the "small info header" case changes it to 12, and that is refused.
    putLittle(bytes, 14, 40, 4);
    putLittle(bytes, 18, 2, 4);
    // Height is signed: positive stores the bottom row first, negative stores the top row first.
    putLittle(bytes, 22, std::uint32_t(height), 4);
    putLittle(bytes, 26, 1, 2);
    // One plane and 24 bits per pixel; the "16 bits" case changes this field.
    putLittle(bytes, 28, 24, 2);
    // Two 3-byte pixels make 6 bytes, padded to 8 because each row is a multiple of 4 bytes. The
    // 0xee padding must never show up in the output.
    const unsigned char firstStored[] = {1, 2, 3, 4, 5, 6, 0xee, 0xee};
    const unsigned char secondStored[] = {7, 8, 9, 10, 11, 12, 0xee, 0xee};
    std::copy(std::begin(firstStored), std::end(firstStored), bytes.begin() + 54);
    std::copy(std::begin(secondStored), std::end(secondStored), bytes.begin() + 62);
    return bytes;
}
}

TEST(DialogPicture, BottomUpRowsBecomeTopDownRgb)
{
    const std::vector<unsigned char> bytes = smallBitmap();
    cBitmap bitmap;
    std::string error;
    ASSERT_TRUE(decodeBitmap(bytes.data(), bytes.size(), "small.bmp", bitmap, error)) << error;
    EXPECT_EQ(bitmap.width, 2);
    EXPECT_EQ(bitmap.height, 2);
    // With a positive height the second stored row is the top one, and each blue-green-red triple
    // is reversed. So 7,8,9 becomes 9,8,7, and the rows come out as 9,8,7,12,11,10 then
    // 3,2,1,6,5,4.
    EXPECT_EQ(bitmap.rgb, (std::vector<unsigned char>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
}

TEST(DialogPicture, NegativeHeightMeansTopRowFirst)
{
    const std::vector<unsigned char> bytes = smallBitmap(-2);
    cBitmap bitmap;
    std::string error;
    ASSERT_TRUE(decodeBitmap(bytes.data(), bytes.size(), "small.bmp", bitmap, error)) << error;
    // With height -2 the first stored row stays on top; only the colour order within each pixel is
    // reversed.
    EXPECT_EQ(bitmap.rgb, (std::vector<unsigned char>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

TEST(DialogPicture, BuiltInTitlePictureIs300By165)
{
    cBitmap bitmap;
    std::string error;
    ASSERT_TRUE(decodeBitmap(titlePicture, titlePictureSize, "title.bmp", bitmap, error)) << error;
    EXPECT_EQ(bitmap.width, 300);
    EXPECT_EQ(bitmap.height, 165);
}

TEST(DialogPicture, BrokenFilesAreNamedAndRefused)
{
    struct cBrokenCase {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> spoil;
    };
    // Each case spoils one part of the valid 70-byte picture. Removing one byte cuts off only a
    // padding byte, and the picture is still refused. A pixel offset of 60 with 16 bytes of rows
    // ends past byte 70, and an offset of 20 falls inside the 54 header bytes.
    const cBrokenCase cases[] = {
        {"too short", [](std::vector<unsigned char>& b) { b.resize(53); }},
        {"no signature", [](std::vector<unsigned char>& b) { b[0] = 'P'; }},
        {"small info header", [](std::vector<unsigned char>& b) { putLittle(b, 14, 12, 4); }},
        {"16 bits", [](std::vector<unsigned char>& b) { putLittle(b, 28, 16, 2); }},
        {"compressed", [](std::vector<unsigned char>& b) { putLittle(b, 30, 1, 4); }},
        {"zero width", [](std::vector<unsigned char>& b) { putLittle(b, 18, 0, 4); }},
        {"zero height", [](std::vector<unsigned char>& b) { putLittle(b, 22, 0, 4); }},
        {"huge width", [](std::vector<unsigned char>& b) { putLittle(b, 18, 0x7fffffff, 4); }},
        {"pixels cut short", [](std::vector<unsigned char>& b) { b.resize(b.size() - 1); }},
        {"pixels start past the end", [](std::vector<unsigned char>& b) { putLittle(b, 10, 60, 4); }},
        {"pixels start inside the headers", [](std::vector<unsigned char>& b) { putLittle(b, 10, 20, 4); }},
    };
    for (const cBrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = smallBitmap();
        c.spoil(bytes);
        cBitmap bitmap;
        std::string error;
        EXPECT_FALSE(decodeBitmap(bytes.data(), bytes.size(), "broken.bmp", bitmap, error));
        // Every refusal must start with the name passed in, followed by ": ".
        EXPECT_EQ(error.rfind("broken.bmp: ", 0), 0u) << error;
    }
}
