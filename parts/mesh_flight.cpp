/*
 * Helpers shared by the parts that fly a camera past lit, textured meshes: tables of keys become
 * curves, the camera is set from an eye curve and a target curve, depth testing and one light are
 * set, and each mesh is drawn with its winding and faces handled. beginMeshFlightFrame runs
 * lookAlongCurves before setMeshLighting and ends in setOpaque drawing. drawTexturedMesh changes
 * the front face, culling and two-sided lighting only while drawing, then restores them.
 */
#include "parts/mesh_flight.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "draw/gl_state.h"
#include "resources/mesh.h"
#include "resources/texture.h"

namespace {
constexpr float flightLight[4] = {-14.0f, -38.0f, 155.0f, 0.0f};
constexpr float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
}

// Each row's time is offset by base in double and only then rounded to float: base 1000 and row
// time 360 give a key at 1360.
void addKeys(cCurve& curve, const cKeyRow* rows, std::size_t count, double base)
{
    for (std::size_t i = 0; i < count; ++i) {
        const cKeyRow& row = rows[i];
        curve.addKey({static_cast<float>(base + row.time), {row.x, row.y, row.z}});
    }
}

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
    // Truncated toward zero, so the camera moves in whole milliseconds: 1234.7 samples both curves
    // at 1234.
    const float t = static_cast<float>(static_cast<int>(time));
    const cVector3 eye = eyeCurve.getValue(t);
    const cVector3 target = targetCurve.getValue(t);
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
}

void beginMeshFlightFrame(const cCurve& eyeCurve, const cCurve& targetCurve, float time)
{
    // Up is +z: these scenes stand along z.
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

void drawTexturedMesh(const cMesh* mesh, const cTexture* texture)
{
    // A null mesh draws nothing and leaves every state as it was.
    if (!mesh) return;
    if (texture) {
        texture->bind(0);
    } else {
        // Without a texture, unit 0's 2D texturing is switched off so a texture bound earlier is
        // not applied.
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glDisable(GL_TEXTURE_2D);
    }
    // A mirroring model-view turns the winding over, so the front face follows its sign.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The determinant of the matrix's upper-left 3 x 3: glScalef(-1, 1, 1) on an identity gives
    // -1, so the front face becomes clockwise.
    const float determinant = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
                              m[8] * (m[1] * m[6] - m[2] * m[5]);
    glFrontFace(determinant < 0.0f ? GL_CW : GL_CCW);
    if (mesh->closed()) {
        // The back faces of a closed mesh never show: culling them halves the fill.
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        mesh->draw();
        glDisable(GL_CULL_FACE);
    } else {
        // Through the holes of an open mesh its inner side shows, lit from its own side.
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        mesh->draw();
        // Two-sided lighting is switched back off so later meshes light from one side only.
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    }
    // Back to OpenGL's default winding for whatever draws next.
    glFrontFace(GL_CCW);
}
