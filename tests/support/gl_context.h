// SPDX-License-Identifier: MIT
#pragma once
// A real window and GL context (under Xvfb in the test run) for tests that read pixels back.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/window.h"
#include "engine/frame.h"

class cGlContext {
public:
    cGlContext(int width = 64, int height = 64);
    ~cGlContext();
    cWindow window;
    // The window's whole area (whatever its shape), its projection set, as the run sets it for
    // the parts.
    cFrame frame;

    // RGBA bytes of the back buffer, bottom row first as OpenGL returns them.
    std::vector<std::uint8_t> readPixels() const;
    // Red, green, blue, alpha at (x, y) counted from the top-left corner.
    std::uint32_t pixel(const std::vector<std::uint8_t>& pixels, int x, int y) const;
};

// While it lives the driver seems to lack buffer objects: the extension flag and its entry
// points read as absent, as on a driver without them. Buffers made meanwhile draw from
// client arrays.
class cWithoutBufferObjects {
public:
    cWithoutBufferObjects();
    ~cWithoutBufferObjects();
    cWithoutBufferObjects(const cWithoutBufferObjects&) = delete;
    cWithoutBufferObjects& operator=(const cWithoutBufferObjects&) = delete;

private:
    struct cSaved;
    std::unique_ptr<cSaved> saved;
};

// Packs bytes the way pixel() returns them, for readable expectations.
constexpr std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | a;
}
