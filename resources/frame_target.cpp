// SPDX-License-Identifier: MIT
#include "resources/frame_target.h"

#include <algorithm>
#include <cerrno>
#include <png.h>
#include <unistd.h>

#include "base/output_file.h"

// Needs a current GL context with GLEW set up. Both extensions are checked before any object is
// made; when both are missing the message names the framebuffer one.
bool cFrameTarget::create(int newWidth, int newHeight, std::string& error)
{
    if (!GLEW_ARB_framebuffer_object || !GLEW_ARB_pixel_buffer_object) {
        error = GLEW_ARB_framebuffer_object ? "the GL driver offers no pixel buffer objects"
                                            : "the GL driver offers no framebuffer objects";
        return false;
    }
    width = newWidth;
    height = newHeight;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return false;
    }
    // Drawing and reading both go to the colour attachment, which the glReadPixels calls below
    // rely on; the framebuffer stays bound when create returns.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glGenBuffers(2, pixelBuffers);
    // Each pixel buffer holds one whole BGRA frame of frameBytes(), e.g. 1920 x 1080 x 4 = 8294400
    // bytes; GL_STREAM_READ marks it as filled by the GL and read back once.
    for (GLuint buffer : pixelBuffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(frameBytes()), nullptr, GL_STREAM_READ);
    }
    // While a pack buffer is bound, glReadPixels writes into it instead of client memory, which
    // would break readRgb.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return true;
}

void cFrameTarget::releaseMapped()
{
    if (mapped < 0) return;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffers[mapped]);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    mapped = -1;
}

void cFrameTarget::queueFrame()
{
    // The buffer takeFrame handed out is still mapped and cannot take a read, so it is given back
    // first.
    releaseMapped();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffers[nextBuffer]);
    // BGRA rows are always a multiple of four bytes, so this adds no padding; it is set because
    // readRgb leaves the alignment at 1.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Alternates between the two buffers; takeFrame's choice of the oldest assumes at most two
    // frames are queued at once.
    nextBuffer = 1 - nextBuffer;
    ++queued;
}

const unsigned char* cFrameTarget::takeFrame()
{
    releaseMapped();
    if (queued == 0) return nullptr;
    // With two buffers, the oldest queued one is the next to fill when both are queued.
    const int oldest = queued == 2 ? nextBuffer : 1 - nextBuffer;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffers[oldest]);
    const void* pixels = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // The frame counts as taken even when mapping fails, so a null return drops it.
    --queued;
    if (!pixels) return nullptr;
    mapped = oldest;
    return static_cast<const unsigned char*>(pixels);
}

const std::vector<unsigned char>& cFrameTarget::readRgb()
{
    // Three bytes a pixel with no row padding, hence pack alignment 1: a width of 5 gives 15-byte
    // rows, which alignment 4 would pad to 16.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    bottomUp.resize(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rgb.resize(bottomUp.size());
    // glReadPixels gives the bottom row first; row r of rgb comes from row height - 1 - r of
    // bottomUp, so with height 4 row 0 comes from row 3.
    for (int row = 0; row < height; ++row) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * (height - 1 - row)), rowBytes,
                    rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * row));
    }
    return rgb;
}

namespace {
// Where libpng's output goes: the file, and the cause of the first failed write.
struct cPngSink {
    int file;
    int cause;
};

// Loops because write may take fewer bytes than asked; an interrupted call is retried, and a write
// of zero bytes, which sets no errno, is recorded as EIO.
void writeToFile(png_structp png, png_bytep data, png_size_t length)
{
    cPngSink* sink = static_cast<cPngSink*>(png_get_io_ptr(png));
    while (length > 0) {
        const ssize_t written = ::write(sink->file, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            sink->cause = written < 0 ? errno : EIO;
            // png_error does not return: quietError jumps back to writePng's setjmp, which words
            // the error from sink.cause.
            png_error(png, "write failed");
        }
        data += written;
        length -= static_cast<png_size_t>(written);
    }
}

// Bytes go straight to the descriptor with no buffering of their own, so there is nothing to
// flush.
void flushNothing(png_structp) {}

// The caller says what went wrong, in one line; libpng's own texts would only repeat it.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}
}

bool cFrameTarget::writePng(const std::string& path, std::string& error)
{
    // Fills rgb top row first, the order png_write_row takes rows in.
    readRgb();
    cOutputFile file;
    if (!file.open(path, error)) return false;
    cPngSink sink{file.descriptor(), 0};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Nonzero when an error jumps back here; a null info takes the same cleanup with no cause set,
    // so it reads as an encoding failure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error =
            path + (sink.cause != 0 ? ": cannot write the file: " + plainCause(sink.cause) : ": PNG encoding failed");
        return false;
    }
    png_set_write_fn(png, &sink, writeToFile, flushNothing);
    // 8-bit RGB without interlacing matches rgb's layout of width * 3 bytes a row.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row) {
        png_write_row(png, rgb.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Only a PNG written to its end reaches commit; every earlier return leaves the file
    // uncommitted.
    return file.commit(error);
}
