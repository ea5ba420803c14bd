// SPDX-License-Identifier: MIT
#include "parts/plain_tunnel.h"

#include <GL/glew.h>

#include "draw/tube.h"
#include "engine/demo.h"

namespace {
// One ring step of bend every 100 ms, one texture length of slide per second.
constexpr float phasePerMillisecond = 0.01f;
}

// The texture as it is, unlit, with depth.
cPlainTunnel::cPlainTunnel(int rings, int segments)
    : cPart([] {
          cGlState state = cGlState::scene();
          state.lighting = false;
          return state;
      }()),
      rings(rings), segments(segments)
{
}

void cPlainTunnel::setup()
{
    texture = owner->assets.findTexture("tunneltex.png");
    buildTube(mesh, rings, segments);
}

// Unlit and white by its declared state, so the texture shows as painted.
void cPlainTunnel::draw(const cFrameInput& input)
{
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawTube(mesh, rings, segments, input.time * phasePerMillisecond, texture);
}
