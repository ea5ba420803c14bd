// SPDX-License-Identifier: MIT
#pragma once
// Soft layers drawn into a smaller off-screen buffer and magnified over the frame. On a
// software rasteriser filling large blended areas is most of a frame; a layer without sharp
// edges (a cloud of blurred sprites, a zoom blur's sum) looks the same drawn with a quarter of
// the pixels and magnified bilinearly. Where the driver has no framebuffer objects, or full
// size is asked for, the caller draws into the frame as before.
#include <functional>

#include "resources/texture.h"

class cReducedLayer {
public:
    // Off for a render that wants every layer at full size; on by default.
    static bool allowed;

    // What the last end left: width x height, row 0 the bottom row, bilinearly filtered.
    cTexture texture;

    // Binds a width x height buffer (made, or made anew for a new size), cleared to
    // transparent black, with viewport and scissor over it. False, with nothing changed,
    // where the layer must be drawn into the frame instead.
    bool begin(int width, int height);
    // Back to the framebuffer, viewport and scissor current at begin.
    void end();
    // Draws into a buffer of the current viewport's size over `divisor` (rounded up), then
    // lays it over the viewport, blended as the drawing would have blended into the frame;
    // without a buffer, draws into the frame. The drawing must blend its colours by their
    // alpha and its alpha by (1, 1 - alpha), as sprites do.
    void drawSoft(int divisor, const std::function<void()>& draw);

private:
    GLuint framebuffer = 0;
    GLint previousFramebuffer = 0;
    GLint viewport[4] = {};
    GLint scissor[4] = {};
    GLfloat clearColour[4] = {};
    // Over the current viewport, the buffer's colours taken as already weighed by its alpha.
    void composite() const;
};
