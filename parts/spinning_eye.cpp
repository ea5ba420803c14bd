// SPDX-License-Identifier: MIT
#include "parts/spinning_eye.h"

#include <GL/glew.h>

#include "draw/mesh_flight.h"
#include "engine/demo.h"
#include "resources/mesh.h"

namespace {
constexpr cPathKey eyeKeys[] = {
    {40, 280, -285, 167},   {2000, -288, -291, 111}, {3000, -400, 3, 111},
    {4000, -294, 280, 111}, {6000, 0, -388, 111},    {7000, -193, -231, 111},
    {8024, -250, -5, 58},   {9000, -213, 156, 57},   {10000, -75, 216, 52},
};
constexpr cPathKey targetKeys[] = {
    {0, -26, 56, 20},
    {1033, -28, 57, 22},
    {10000, 45, 30, 13},
};
// Degrees per millisecond of the timeline's time: one turn every 3.6 seconds.
constexpr float spinRate = 0.1f;
// The knot's own material, a cool violet like the rings' edges: a little ambient, since the
// scene's ambient light is full white on top of the light's, and the rest diffuse, so the
// side under the light is bright and the side away from it dark.
constexpr GLfloat knotAmbient[] = {0.08f, 0.07f, 0.14f, 1.0f};
constexpr GLfloat knotDiffuse[] = {0.6f, 0.55f, 0.95f, 1.0f};

void spin(float angle)
{
    glRotatef(angle, 0.0f, 1.0f, 0.0f);
    glRotatef(angle, 1.0f, 0.0f, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
}
}

// Opaque, lit and textured: the whole scene is meshes.
cSpinningEye::cSpinningEye() : cPart(cGlState::scene()) {}

void cSpinningEye::setup()
{
    eyeMesh = owner->assets.findMesh("eye.N3D");
    absMesh = owner->assets.findMesh("abs.N3D");
    izeMesh = owner->assets.findMesh("ize.N3D");
    izeTexture = owner->assets.findTexture("eyeski.png");
    eyeTexture = owner->assets.findTexture("eye4.png");
    eyeCurve.addKeys(eyeKeys);
    targetCurve.addKeys(targetKeys);
}

void cSpinningEye::draw(const cFrameInput& input)
{
    beginMeshFlightFrame(eyeCurve, targetCurve, input.wholePartTime());
    const float angle = input.time * spinRate;
    glPushMatrix();
    spin(angle);
    drawTexturedMesh(izeMesh, izeTexture);
    glPopMatrix();
    glPushMatrix();
    spin(angle);
    drawTexturedMesh(eyeMesh, eyeTexture);
    glPopMatrix();
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, knotAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, knotDiffuse);
    drawTexturedMesh(absMesh, nullptr);
    glEnable(GL_COLOR_MATERIAL);
}
