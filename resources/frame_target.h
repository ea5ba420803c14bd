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

private:
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    std::vector<unsigned char> rgb;
};
