// SPDX-License-Identifier: MIT
#include "parts/orbit_flight.h"

#include <iterator>

#include <GL/glew.h>

#include "draw/mesh_flight.h"
#include "engine/demo.h"

namespace {
// The first keys lie before the part starts.
constexpr cPathKey eyeKeys[] = {
    {-360, 2, -390, 110},   {1640, -288, -291, 111},  {2640, -400, 3, 111},   {3640, -294, 280, 111},
    {4640, -8, 396, 111},   {5640, 278, 275, 111},    {6640, 412, 2, 111},    {7640, 293, -285, 111},
    {9640, 0, -388, 111},   {10640, -193, -231, 111}, {11664, -250, -5, 58},  {12640, -213, 156, 57},
    {13640, -75, 216, 52},  {17640, 185, 30, 57},     {18640, 160, -133, 57}, {19640, 155, -133, 57},
    {20640, 150, -133, 33},
};
constexpr cPathKey targetKeys[] = {
    {-360, -26, 56, 20},  {673, -28, 57, 22},   {14640, 45, 30, 13},
    {17640, 78, -35, 13}, {20640, 78, -35, 86}, {22640, 78.78f, -35, 115},
};
// The camera rests from its last key to the part's end; meanwhile the structure turns about
// its vertical axis at this rate (degrees per ms), so the last second still moves.
constexpr float turnRate = 0.01f;
}

// Opaque, lit and textured: the whole scene is meshes.
cOrbitFlight::cOrbitFlight() : cPart(cGlState::scene()) {}

void cOrbitFlight::setup()
{
    mainMesh = owner->assets.findMesh("Daath.N3D");
    izeMesh = owner->assets.findMesh("ize.N3D");
    mainTexture = owner->assets.findTexture("tex_final.png");
    izeTexture = owner->assets.findTexture("ski.png");
    eyeCurve.addKeys(eyeKeys);
    targetCurve.addKeys(targetKeys);
}

float cOrbitFlight::turnAngle(float partTime) const
{
    const float from = targetKeys[std::size(targetKeys) - 1].time;
    return partTime > from ? turnRate * (partTime - from) : 0.0f;
}

void cOrbitFlight::draw(const cFrameInput& input)
{
    beginMeshFlightFrame(eyeCurve, targetCurve, input.wholePartTime());
    glRotatef(turnAngle(input.partTime), 0.0f, 0.0f, 1.0f);
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    drawTexturedMesh(izeMesh, izeTexture);
    glPopMatrix();
    drawTexturedMesh(mainMesh, mainTexture);
}
