// SPDX-License-Identifier: MIT
#include "resources/png_loader.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>

#include "base/report.h"
#include "resources/texture.h"

namespace {

// Keeps a hostile header from making us allocate gigabytes before the data turns out missing.
constexpr long long maxPicturePixels = 4096LL * 4096LL;

struct cPngErrorState {
    std::string message;
    std::string warning;  // the first one: libpng often says why only here ("exceeds user limit")
};

void onPngError(png_structp png, png_const_charp message)
{
    static_cast<cPngErrorState*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp png, png_const_charp message)
{
    std::string& warning = static_cast<cPngErrorState*>(png_get_error_ptr(png))->warning;
    if (warning.empty()) warning = message;
}

// libpng's words, made plain where they are terse.
std::string describeFailure(const cPngErrorState& state)
{
    if (state.message.empty()) return "decoding failed";
    if (state.message == "Read Error") return "the file ends before the picture does";
    return state.warning.empty() ? state.message : state.message + " (" + state.warning + ")";
}

struct cFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Everything that must survive a longjmp lives outside decodeStream's frame.
bool decodeStream(png_structp png, png_infop info, FILE* file, int maxSide, cDecodedPicture& picture,
                  std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_read_info(png, info);

    const int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    // A palette's transparency entries are its alpha. A key colour in a grey or RGB picture is
    // left out: such pictures are drawn as opaque, so the key's pixels show as stored.
    if (colourType == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    switch (png_get_color_type(png, info)) {
    case PNG_COLOR_TYPE_GRAY: picture.format = GL_LUMINANCE; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: picture.format = GL_LUMINANCE_ALPHA; break;
    case PNG_COLOR_TYPE_RGB: picture.format = GL_RGB; break;
    default: picture.format = GL_RGBA; break;
    }
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    picture.components = png_get_channels(png, info);
    if (static_cast<long long>(picture.width) * picture.height > maxPicturePixels) {
        png_error(png, "picture too large");
    }
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.components)) {
        png_error(png, "unexpected row length after conversion");
    }
    picture.pixels.resize(rowBytes * static_cast<std::size_t>(picture.height));
    rows.resize(static_cast<std::size_t>(picture.height));
    for (int r = 0; r < picture.height; ++r) rows[r] = picture.pixels.data() + rowBytes * static_cast<std::size_t>(r);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool decodePng(const std::string& path, int maxSide, cDecodedPicture& picture, std::string& error)
{
    std::unique_ptr<FILE, cFileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    unsigned char signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        error = "not a PNG file";
        return false;
    }
    cPngErrorState state;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    png_set_sig_bytes(png, sizeof signature);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // A fuzzer cannot mend checksums; letting them pass takes its inputs on to the decoding.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    std::vector<png_bytep> rows;
    const bool decoded = decodeStream(png, info, file.get(), maxSide, picture, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        error = describeFailure(state);
        picture = cDecodedPicture();
    }
    return decoded;
}

int maxPictureSide()
{
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    return maxSide > 0 ? maxSide : defaultMaxPictureSide;
}

void uploadPicture(cTexture* texture, cDecodedPicture& picture)
{
    unsigned char* pixels = new unsigned char[picture.pixels.size()];
    std::copy(picture.pixels.begin(), picture.pixels.end(), pixels);
    std::vector<unsigned char>().swap(picture.pixels);
    texture->setSize(picture.width, picture.height);
    texture->setComponents(picture.components);
    texture->setFormat(picture.format);
    texture->setPixels(pixels);
    if (picture.smallerLevels.empty()) {
        texture->upload();
    } else {
        texture->upload(picture.smallerLevels);
        cMipLevels().swap(picture.smallerLevels);
    }
    // The GL holds the picture from here on; nothing reads it back from the program.
    texture->releasePixels();
}

void cPngLoader::load(cTexture* texture, const std::string& path) const
{
    cDecodedPicture picture;
    std::string error;
    if (!decodePng(path, maxPictureSide(), picture, error)) {
        report(cSeverity::warning, path, error);
        return;
    }
    uploadPicture(texture, picture);
}
