// SPDX-License-Identifier: MIT
#include "parts/clear_buffer.h"

#include <GL/glew.h>

#include "engine/demo.h"

// Set every frame: the blur clears with a colour of its own.
void cClearBuffer::draw(const cFrameInput&)
{
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    // A clear of the whole window is far cheaper than one kept to the picture by the scissor.
    // The bars are black: when the clear colour is too and the scissor holds the whole
    // picture, the window is cleared whole, bars included, with the same result.
    const cFrame& frame = owner->frame;
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const bool wholePicture = box[0] == frame.x && box[1] == frame.y && box[2] == frame.width && box[3] == frame.height;
    const bool black = colour.x == 0.0f && colour.y == 0.0f && colour.z == 0.0f && colour.w == 1.0f;
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissored && wholePicture && black) glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}
