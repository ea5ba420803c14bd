// SPDX-License-Identifier: MIT
#include "draw/mesh_flight.h"

#include <GL/glew.h>

#include <GL/glu.h>

#include "draw/gl_state.h"
#include "resources/mesh.h"
#include "resources/texture.h"

namespace {
constexpr float flightLight[4] = {-14.0f, -38.0f, 155.0f, 0.0f};
constexpr float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};

void drawSides(const cMesh* mesh)
{
    if (mesh->closed()) {
        // The back faces of a closed mesh never show: culling them halves the fill.
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        mesh->drawVisible();
        glDisable(GL_CULL_FACE);
    } else {
        // Through the holes of an open mesh its inner side shows, lit from its own side.
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        mesh->drawVisible();
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    }
}

bool blendingByAlpha()
{
    if (!glIsEnabled(GL_BLEND)) return false;
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    return source == GL_SRC_ALPHA && destination == GL_ONE_MINUS_SRC_ALPHA;
}

// Drawn unlit in white at the colour's alpha, the mesh shows as the saturated light shows it,
// without the driver lighting each vertex and choosing a side. Modulating a texture by opaque
// white leaves it as it is, so the texture alone then gives the same fragments without a
// colour interpolated across each triangle. Opaque fragments blended by their alpha replace
// what is under them, so blending them is left out too and the frame is not read back.
void drawSaturated(const cMesh* mesh, const cTexture* texture)
{
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    GLint environment = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    const bool opaqueColour = colour[3] == 1.0f;
    const bool textureAlone = texture && opaqueColour && environment == GL_MODULATE;
    const bool opaqueTexture = !texture || texture->components == 3 || texture->components == GL_RGB;
    const bool blendLeftOut = opaqueColour && opaqueTexture && environment == GL_MODULATE && blendingByAlpha();
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, colour[3]);
    if (textureAlone) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (blendLeftOut) glDisable(GL_BLEND);
    drawSides(mesh);
    if (blendLeftOut) glEnable(GL_BLEND);
    if (textureAlone) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    glColor4fv(colour);
    glEnable(GL_LIGHTING);
}
}  // namespace

void setMeshLighting(const float (&lightDirection)[4])
{
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_COLOR_MATERIAL);
    cSceneLight{white, white, black, lightDirection, white}.apply();
}

void lookAlongCurves(const cCurve& eyeCurve, const cCurve& targetCurve, float time, const cVector3& up)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const cVector3 eye = eyeCurve.getValue(time);
    const cVector3 target = targetCurve.getValue(time);
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
}

void beginMeshFlightFrame(const cCurve& eyeCurve, const cCurve& targetCurve, float time)
{
    lookAlongCurves(eyeCurve, targetCurve, time, {0.0f, 0.0f, 1.0f});
    setMeshLighting(flightLight);
    glDisable(GL_FOG);
    setOpaqueDrawing();
}

void setOpaqueDrawing()
{
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

bool lightingSaturates()
{
    if (!glIsEnabled(GL_LIGHTING) || !glIsEnabled(GL_COLOR_MATERIAL)) return false;
    GLint tracked = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &tracked);
    if (tracked != GL_AMBIENT_AND_DIFFUSE) return false;
    GLfloat colour[4];
    GLfloat sceneAmbient[4];
    GLfloat lightAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);
    // A directional light's ambient reaches every vertex undimmed; a positional one fades.
    if (glIsEnabled(GL_LIGHT1) && position[3] == 0.0f) glGetLightfv(GL_LIGHT1, GL_AMBIENT, lightAmbient);
    for (int channel = 0; channel < 3; ++channel) {
        // A hair above one, so rounding in the GL's sum cannot leave a channel just short.
        if (colour[channel] * (sceneAmbient[channel] + lightAmbient[channel]) < 1.001f) return false;
    }
    return true;
}

void drawTexturedMesh(const cMesh* mesh, const cTexture* texture)
{
    if (!mesh) return;
    if (texture) {
        texture->bind(0);
    } else {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glDisable(GL_TEXTURE_2D);
    }
    // The front faces turn as the mesh winds its outside, and a mirroring model-view turns
    // that over.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float determinant =
        m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) + m[8] * (m[1] * m[6] - m[2] * m[5]);
    glFrontFace((determinant < 0.0f) != (mesh->orientation < 0) ? GL_CW : GL_CCW);
    if (lightingSaturates()) {
        drawSaturated(mesh, texture);
    } else {
        drawSides(mesh);
    }
    glFrontFace(GL_CCW);
}
