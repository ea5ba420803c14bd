// SPDX-License-Identifier: MIT
#include "parts/lit_tunnel.h"

#include <GL/glew.h>

#include "draw/gl_state.h"
#include "draw/overlay.h"
#include "draw/tube.h"
#include "engine/demo.h"

namespace {
// The speed factor multiplies the timeline's time: slow drift, near stop, then a rush to the cut.
constexpr cScalarKey speedKeys[] = {{235.0f, 0.00008f}, {12150.0f, 0.00001f}, {24235.0f, 0.01f}};
constexpr cScalarKey sunKeys[] = {{12150.0f, 0.0f}, {14150.0f, 1.0f}, {17150.0f, 0.0f}};
constexpr cScalarKey overlayKeys[] = {{12150.0f, 0.2f}, {18150.0f, 0.8f}};

constexpr GLfloat lightAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr GLfloat lightDiffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
constexpr GLfloat lightSpecular[] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr GLfloat lightPosition[] = {-1.5f, 1.0f, -4.0f, 1.0f};
// The tube's own material and the scene's ambient: the GL's initial values, which the mesh
// scenes' colour material and white ambient would otherwise replace.
constexpr GLfloat materialAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr GLfloat materialDiffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
constexpr GLfloat none[] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr GLfloat sceneAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};

// A missing picture is skipped: untextured it would wash the tunnel out in white.
void drawPicture(const cTexture* picture, float alpha)
{
    if (!picture) return;
    drawScreenPicture(*picture, cVector3(1.0f, 1.0f, 1.0f), alpha, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
}

// The tube draws with the logo's blending; its light keeps it opaque.
cLitTunnel::cLitTunnel()
    : cPart([] {
          cGlState state = cGlState::scene();
          state.blendByAlpha();
          return state;
      }())
{
}

void cLitTunnel::setup()
{
    buildTube(mesh, rings, segments);
    texture = owner->assets.findTexture("acidtunnel.png");
    sunTexture = owner->assets.findTexture("sunn.png");
    overlayTexture = owner->assets.findTexture("tunnehl.png");
    prepareScreenPicture(sunTexture);
    prepareScreenPicture(overlayTexture);
    speedCurve.addKeys(speedKeys);
    sunCurve.addKeys(sunKeys);
    overlayCurve.addKeys(overlayKeys);
}

void cLitTunnel::draw(const cFrameInput& input)
{
    // The light is placed in eye space, beside and ahead of the viewer.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    cSceneLight{lightAmbient, lightDiffuse, lightSpecular, lightPosition, sceneAmbient}.apply();
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, materialAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, materialDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    drawTube(mesh, rings, segments, input.time * speedCurve.getValue(input.partTime), texture);
    drawPicture(overlayTexture, overlayCurve.getValue(input.partTime));
    drawPicture(sunTexture, sunCurve.getValue(input.partTime));
}
