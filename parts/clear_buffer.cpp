#include "parts/clear_buffer.h"

#include <GL/glew.h>

void cClearBuffer::setup() {}

// Set every frame: the blur clears with a colour of its own.
void cClearBuffer::draw(float)
{
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
