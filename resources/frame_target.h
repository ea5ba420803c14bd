// SPDX-License-Identifier: MIT
#pragma once
// An offscreen frame of any size (a framebuffer object) that the demo draws into and that
// can be saved as a PNG, so offline renders and tests do not depend on the screen. The
// target owns its framebuffer and renderbuffers for the life of the process.
#include <string>
#include <vector>

#include <GL/glew.h>

class cFrameTarget {
public:
    // Binds the framebuffer for drawing and reading; false with a reason without FBO support.
    bool create(int width, int height, std::string& error);
    // Reads the current frame and writes it top row first, whole or not at all: a failed write
    // leaves an existing file at path untouched and no partial file beside it.
    bool writePng(const std::string& path, std::string& error);
    // RGB bytes of the current frame, top row first.
    const std::vector<unsigned char>& readRgb();

    // Starts copying the current frame into one of two pixel buffers and returns at once, so
    // the copy overlaps drawing the next frame. Pairs with takeFrame.
    void queueFrame();
    // The oldest queued frame as width x height BGRA bytes, bottom row first (the layout the
    // driver keeps, so no conversion runs), or null when none is queued. Waits for that copy
    // only; the bytes stay valid until the next queueFrame or takeFrame.
    const unsigned char* takeFrame();
    std::size_t frameBytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }

private:
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    std::vector<unsigned char> rgb;
    std::vector<unsigned char> bottomUp;
    GLuint pixelBuffers[2] = {0, 0};
    int queued = 0;      // frames in the pixel buffers not yet taken
    int nextBuffer = 0;  // the buffer queueFrame fills next
    int mapped = -1;     // the buffer takeFrame handed out, until it is given back
    void releaseMapped();
};
