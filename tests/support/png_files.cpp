// SPDX-License-Identifier: MIT
#include "tests/support/png_files.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include <png.h>

void writePngFile(const std::string& path, const cPngPicture& content)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error; the struct is freed and the file closed before
    // throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("libpng failed writing " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, content.width, content.height, content.bitDepth, content.colourType,
                 content.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Palette bytes are grouped in threes, and a trailing incomplete triple is ignored.
    for (std::size_t i = 0; i + 2 < content.palette.size(); i += 3) {
        palette.push_back({content.palette[i], content.palette[i + 1], content.palette[i + 2]});
    }
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!content.transparency.empty()) {
        png_set_tRNS(png, info, content.transparency.data(), static_cast<int>(content.transparency.size()), nullptr);
    }
    if (!content.keyColour.empty()) {
        const std::vector<unsigned short>& k = content.keyColour;
        png_color_16 key{};
        key.gray = k[0];
        // With three values the key's red, green and blue are set (index and grey zero); otherwise
        // only grey is set, from the first value.
        if (k.size() == 3) key = {0, k[0], k[1], k[2], 0};
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Row length comes from the data size over the height, so the data must hold whole rows of
    // equal length.
    const std::size_t rowBytes = content.data.size() / static_cast<std::size_t>(content.height);
    std::vector<png_bytep> rows;
    // libpng takes non-const row pointers, but it only reads them while writing.
    for (int r = 0; r < content.height; ++r) rows.push_back(const_cast<png_bytep>(content.data.data() + rowBytes * r));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

cTempFolder::cTempFolder()
{
    std::random_device device;
    // A random number names the folder; the throwing overloads make a failure stop the test at
    // once.
    path = (std::filesystem::temp_directory_path() / ("kestrune-test-" + std::to_string(device()))).string();
    std::filesystem::create_directories(path);
}

cTempFolder::~cTempFolder()
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

void cTempFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(file(name), std::ios::binary) << bytes;
}

std::string hugePngHeader()
{
    // Lengths and sizes in PNG are big-endian.
    auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    auto crc = [](const std::string& bytes) {
        std::uint32_t value = 0xFFFFFFFFu;
        for (unsigned char byte : bytes) {
            value ^= byte;
            // Bitwise CRC-32, as PNG chunks carry it: the mask is all ones only when the low bit
            // is set, so the polynomial is applied only then.
            for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1u)));
        }
        return ~value;
    };
    // IHDR with depth 8, colour type 6 (RGBA), default compression and filter, and no interlace.
    const std::string ihdr = "IHDR" + be32(65535) + be32(65535) + std::string{8, 6, 0, 0, 0};
    // Signature, chunk length 13, chunk, and CRC over type and data; no image data or end chunk
    // follows.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc(ihdr));
}
