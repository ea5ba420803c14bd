#include "parts/clear_buffer.h"

#include <GL/glew.h>

void cClearBuffer::setup() { glClearColor(colour.x, colour.y, colour.z, colour.w); }

// The clear colour is whatever is current: the loading screen's last frame leaves black.
void cClearBuffer::draw(float) { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
