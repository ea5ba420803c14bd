#pragma once
// Still pictures pre-filtered at the size they are shown. A full-screen overlay drawn from a
// large mip-mapped picture costs a trilinear filter per pixel every frame, the bulk of a frame
// on a software rasteriser; filtered once into a texture of the viewport's size, each frame
// only copies texel for texel (nearest filtering), which gives the same pixels.
#include <functional>

class cTexture;

// The picture as `draw` paints it over a width x height viewport, rendered offscreen on first
// use and kept until exit; row 0 is the bottom row. Null without framebuffer objects.
const cTexture* screenSizedPicture(const cTexture& picture, int width, int height,
                                   const std::function<void()>& draw);
