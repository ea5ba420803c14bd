// SPDX-License-Identifier: MIT
#pragma once
// Still pictures pre-filtered at the size they are shown. A full-screen overlay drawn from a
// large mip-mapped picture costs a trilinear filter per pixel every frame, the bulk of a frame
// on a software rasteriser; filtered once into a texture of the viewport's size, each frame
// only copies texel for texel (nearest filtering), which gives the same pixels. The copy also
// knows which tiles of the screen it leaves fully transparent, so blending can skip them.
#include <functional>
#include <vector>

#include "resources/texture.h"

struct cScreenPicture {
    static constexpr int tileSize = 32;
    cTexture texture;  // viewport-sized, row 0 is the bottom row
    int columns = 0;   // tiles across, the last one possibly cut by the edge
    int rows = 0;
    std::vector<bool> showsSomething;  // per tile, bottom row of tiles first: any alpha above 0
};

// The picture as `draw` paints it over a width x height viewport, rendered offscreen on first
// use and kept until exit. Null without framebuffer objects.
const cScreenPicture* screenSizedPicture(const cTexture& picture, int width, int height,
                                         const std::function<void()>& draw);
