#include "parts/radial_blur.h"

#include <GL/glew.h>

#include "app/window.h"
#include "engine/demo.h"
#include "math/overlay.h"

namespace {
constexpr int captureSize = 512;
}

void cRadialBlur::setup()
{
    texture.createEmpty(captureSize, captureSize, 3, GL_RGB);
    texture.releasePixels();
}

// Runs before any part draws, so the clear and the scene land in the captured square.
void cRadialBlur::prepare() { glViewport(0, 0, captureSize, captureSize); }

void cRadialBlur::draw(float)
{
    texture.copyFromFrameBuffer();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    owner->window->setProjection();
    const float step = spread / static_cast<float>(copies - 1);
    float size = 1.0f;
    const cVector3 white(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < copies; ++i) {
        drawScreenQuadCentered(&texture, 0.5f, 0.5f, size, size, white, 1.0f / static_cast<float>(copies),
                               GL_SRC_ALPHA, GL_ONE);
        size += step;
    }
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}
