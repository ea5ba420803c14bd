// SPDX-License-Identifier: MIT
// PNG decoding of every colour type and depth, broken files, and the GL upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <png.h>

#include "resources/png_loader.h"
#include "resources/texture.h"
#include "tests/support/gl_context.h"
#include "tests/support/png_files.h"

#include <GL/glu.h>

namespace {

// One picture to write, then what decoding must give: the GL format, the bytes per texel, and the
// texels row by row.
struct cDecodeCase {
    const char* name;
    cPngPicture content;
    GLenum format;
    int components;
    std::vector<unsigned char> pixels;
};

std::vector<cDecodeCase> decodeCases()
{
    // 2x2 RGB at 8 bits is 12 bytes. The plain and interlaced cases share these bytes, so
    // de-interlacing must give back the same rows.
    const std::vector<unsigned char> rgb2x2 = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    // The fifth field is true here, which is all that separates this picture from the "rgb" one.
    cPngPicture interlacedRgb{2, 2, PNG_COLOR_TYPE_RGB, 8, true, rgb2x2, {}, {}};
    // Palette entries are expanded: in "palette", indices {1, 0} over entries (9,8,7) and (6,5,4)
    // give 6,5,4,9,8,7. With one alpha given for entry 0, the result is RGBA, and entry 1 becomes
    // opaque 255. 1-bit grey spreads each bit to 0 or 255: 0xA0 is 10100000, which gives
    // 255,0,255,0,0,0,0,0. 16-bit samples keep their high byte: 0x1234 becomes 0x12.
    return {
        {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 200}, {}, {}}, GL_LUMINANCE, 1, {0, 200}},
        {"grey-alpha",
         {1, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {10, 20, 30, 40}, {}, {}},
         GL_LUMINANCE_ALPHA,
         2,
         {10, 20, 30, 40}},
        {"rgb", {2, 2, PNG_COLOR_TYPE_RGB, 8, false, rgb2x2, {}, {}}, GL_RGB, 3, rgb2x2},
        {"rgba", {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {1, 2, 3, 4}, {}, {}}, GL_RGBA, 4, {1, 2, 3, 4}},
        {"interlaced", interlacedRgb, GL_RGB, 3, rgb2x2},
        {"palette",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {9, 8, 7, 6, 5, 4}, {}},
         GL_RGB,
         3,
         {6, 5, 4, 9, 8, 7}},
        {"palette-transparency",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1}, {9, 8, 7, 6, 5, 4}, {0}},
         GL_RGBA,
         4,
         {9, 8, 7, 0, 6, 5, 4, 255}},
        // A key colour in a picture without alpha stays opaque: the picture is used as one.
        {"grey-key", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 200}, {}, {}, {200}}, GL_LUMINANCE, 1, {0, 200}},
        {"grey-1-bit-key",
         {8, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0}, {}, {}, {1}},
         GL_LUMINANCE,
         1,
         {255, 0, 255, 0, 0, 0, 0, 0}},
        {"rgb-key",
         {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}, {4, 5, 6}},
         GL_RGB,
         3,
         {1, 2, 3, 4, 5, 6}},
        {"grey-1-bit",
         {8, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0}, {}, {}},
         GL_LUMINANCE,
         1,
         {255, 0, 255, 0, 0, 0, 0, 0}},
        {"rgb-16-bit",
         {1, 1, PNG_COLOR_TYPE_RGB, 16, false, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {}, {}},
         GL_RGB,
         3,
         {0x12, 0x56, 0x9A}},
    };
}

}  // namespace

TEST(PngDecode, EveryColourTypeAndDepthEndsAsEightBitTexels)
{
    cTempFolder folder;
    for (const cDecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".png");
        writePngFile(path, c.content);
        cDecodedPicture picture;
        std::string error;
        // ASSERT stops at the first picture that fails and prints the decoder's reason.
        ASSERT_TRUE(decodePng(path, defaultMaxPictureSide, picture, error)) << error;
        EXPECT_EQ(picture.width, c.content.width);
        EXPECT_EQ(picture.height, c.content.height);
        EXPECT_EQ(picture.format, c.format);
        EXPECT_EQ(picture.components, c.components);
        EXPECT_EQ(picture.pixels, c.pixels);
    }
}

TEST(PngDecode, BrokenFilesAreRefusedWithAReason)
{
    cTempFolder folder;
    // 4 x 4 RGB at 8 bits needs 48 bytes, all 7 here.
    writePngFile(folder.file("good.png"),
                 {4, 4, PNG_COLOR_TYPE_RGB, 8, false, std::vector<unsigned char>(48, 7), {}, {}});
    std::ifstream good(folder.file("good.png"), std::ios::binary);
    // The whole good file is read as bytes, to be cut and altered below.
    const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    // Half the bytes: the header is still intact, but the data stops early.
    folder.write("truncated.png", bytes.substr(0, bytes.size() / 2));
    std::string corrupt = bytes;
    // The corrupt row expects an empty reason, so any non-empty message passes for it.
    corrupt[40] = static_cast<char>(corrupt[40] ^ 0x55);
    folder.write("corrupt.png", corrupt);
    folder.write("text.png", "this is not a picture");
    folder.write("empty.png", "");
    // This row expects the message to hold "exceeds user limit" when decoding with
    // defaultMaxPictureSide.
    folder.write("huge.png", hugePngHeader());

    // Each reason says what is wrong in plain words, including where libpng itself is terse.
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"truncated.png", "the file ends before the picture does"},
        {"corrupt.png", ""},
        {"text.png", "not a PNG file"},
        {"empty.png", "not a PNG file"},
        {"huge.png", "exceeds user limit"},
        {"missing.png", "cannot open the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cDecodedPicture picture;
        std::string error;
        // A failure must leave the out picture with no pixels and must always give a reason.
        EXPECT_FALSE(decodePng(folder.file(c.name), defaultMaxPictureSide, picture, error));
        EXPECT_FALSE(error.empty());
        // find("") returns 0, so this check passes for corrupt.png whatever its text.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(picture.pixels.empty());
    }
}

TEST(PngUpload, FiltersFollowTheShapeAndRowsArePackedTightly)
{
    cGlContext gl;
    cTempFolder folder;
    // Two RGB texels a row: 6 bytes, which the default unpack alignment of 4 would skew.
    const std::vector<unsigned char> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    writePngFile(folder.file("square.png"), {2, 2, PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}});
    writePngFile(folder.file("wide.png"),
                 {4, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, std::vector<unsigned char>(32, 9), {}, {}});

    cTexture square;
    // The parameter queries below read whatever texture is bound to GL_TEXTURE_2D. They rely on
    // load leaving the new texture bound.
    cPngLoader().load(&square, folder.file("square.png"));
    ASSERT_NE(square.id, 0u);
    EXPECT_EQ(square.components, 3);
    EXPECT_EQ(square.format, static_cast<GLenum>(GL_RGB));
    GLint minFilter = 0, wrapS = 0, wrapT = 0, magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    // The 2x2 square gets plain GL_LINEAR, while the 4x2 picture below gets a mipmapped
    // minification filter.
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_REPEAT);
    EXPECT_EQ(wrapT, GL_REPEAT);
    std::vector<unsigned char> level0(12);
    // A pack alignment of 1 reads back the two 6-byte rows with no padding, which makes exactly 12
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, level0.data());
    EXPECT_EQ(level0, rgb);
    GLint unpack = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    // After load, the unpack alignment must be back at 4.
    EXPECT_EQ(unpack, 4);

    cTexture wide;
    cPngLoader().load(&wide, folder.file("wide.png"));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(wide.format, static_cast<GLenum>(GL_RGBA));
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);

    cTexture broken;
    folder.write("broken.png", "nope");
    cPngLoader().load(&broken, folder.file("broken.png"));
    // A picture that cannot be decoded leaves no GL texture and no pixel buffer behind.
    EXPECT_EQ(broken.id, 0u);
    EXPECT_EQ(broken.pixels, nullptr);
}

TEST(TextureLevels, AreTheBytesTheGluBuilderMakes)
{
    cGlContext gl;
    const struct {
        int width, height;
        GLenum format;
    } cases[] = {
        {1, 1, GL_RGBA}, {2, 2, GL_RGB},   {8, 1, GL_LUMINANCE},   {1, 8, GL_LUMINANCE_ALPHA},
        {16, 4, GL_RGB}, {4, 32, GL_RGBA}, {64, 64, GL_LUMINANCE}, {128, 32, GL_LUMINANCE_ALPHA},
    };
    // The alignment is saved so it can be restored after each reference build.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " format " << c.format);
        const int texelBytes = cTexture::bytesPerTexel(c.format);
        // For example, 128 x 32 in luminance-alpha at 2 bytes a texel is 8192 bytes.
        const std::size_t size = static_cast<std::size_t>(c.width * c.height * texelBytes);
        unsigned char* pixels = new unsigned char[size];
        // A pattern that changes from byte to byte, so any difference in averaging shows: i = 1
        // gives 7919 % 256 = 239.
        for (std::size_t i = 0; i < size; ++i) pixels[i] = static_cast<unsigned char>((i * 7919u + i / 3) % 256);

        GLuint reference = 0;
        glGenTextures(1, &reference);
        glBindTexture(GL_TEXTURE_2D, reference);
        // The reference reads tightly packed rows. The alignment is restored right after, so
        // createFromPixels runs under the alignment it would normally meet.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluBuild2DMipmaps(GL_TEXTURE_2D, texelBytes, c.width, c.height, c.format, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
        cTexture texture;
        texture.createFromPixels(c.width, c.height, texelBytes, c.format, pixels);
        // Holds the levels below level 0: the first element is level 1.
        const cMipLevels levels = cTexture::smallerLevels(texture.pixels, c.width, c.height, c.format);

        int width = c.width, height = c.height;
        // Level 0 runs even for a 1x1 picture. After that, the loop halves each side, never below
        // 1, until both sides reach 1. For 16 x 4 it visits 16x4, 8x2, 4x1, 2x1 and 1x1.
        for (int level = 0; width > 1 || height > 1 || level == 0; ++level) {
            if (level > 0) {
                width = std::max(width / 2, 1);
                height = std::max(height / 2, 1);
            }
            SCOPED_TRACE(testing::Message() << "level " << level);
            // The size is recomputed for each level's own width and height.
            std::vector<unsigned char> expected(static_cast<std::size_t>(width * height * texelBytes));
            std::vector<unsigned char> uploaded(expected.size());
            glBindTexture(GL_TEXTURE_2D, reference);
            glGetTexImage(GL_TEXTURE_2D, level, c.format, GL_UNSIGNED_BYTE, expected.data());
            glBindTexture(GL_TEXTURE_2D, texture.id);
            glGetTexImage(GL_TEXTURE_2D, level, c.format, GL_UNSIGNED_BYTE, uploaded.data());
            EXPECT_EQ(uploaded, expected);
            if (level > 0) {
                ASSERT_GE(levels.size(), static_cast<std::size_t>(level));
                // Level `level` is stored at index level - 1.
                EXPECT_EQ(levels[level - 1], expected);
            }
        }
        // The count of smaller levels is log2 of the larger side: 16 x 4 gives 4, and 1 x 1 gives
        // none.
        EXPECT_EQ(levels.size(), static_cast<std::size_t>(std::log2(std::max(c.width, c.height))));
        glDeleteTextures(1, &reference);
    }
}
