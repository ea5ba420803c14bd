// SPDX-License-Identifier: MIT
#include "parts/orbit_flight.h"

#include <iterator>

#include <GL/glew.h>

#include "engine/demo.h"
#include "parts/mesh_flight.h"

namespace {
// Absolute demo milliseconds.
constexpr cKeyRow eyeKeys[] = {
    {47040, 2, -390, 110},    {49040, -288, -291, 111}, {50040, -400, 3, 111},   {51040, -294, 280, 111},
    {52040, -8, 396, 111},    {53040, 278, 275, 111},   {54040, 412, 2, 111},    {55040, 293, -285, 111},
    {57040, 0, -388, 111},    {58040, -193, -231, 111}, {59064, -250, -5, 58},   {60040, -213, 156, 57},
    {61040, -75, 216, 52},    {65040, 185, 30, 57},     {66040, 160, -133, 57},  {67040, 155, -133, 57},
    {68040, 150, -133, 33},
};
constexpr cKeyRow targetKeys[] = {
    {47040, -26, 56, 20}, {48073, -28, 57, 22},  {62040, 45, 30, 13},
    {65040, 78, -35, 13}, {68040, 78, -35, 86},  {70040, 78.78f, -35, 115},
};
// The camera rests from its last key to the part's end; meanwhile the structure turns about
// its vertical axis at this rate (degrees per ms), so the last second still moves.
constexpr float turnRate = 0.01f;
}

// Opaque, lit and textured: the whole scene is meshes.
cOrbitFlight::cOrbitFlight() : cPart(cGlState::scene()) {}

void cOrbitFlight::setup()
{
    mainMesh = owner->findMesh("Daath.N3D");
    izeMesh = owner->findMesh("ize.N3D");
    mainTexture = owner->findTexture("tex_final.png");
    izeTexture = owner->findTexture("ski.png");
    addKeys(eyeCurve, eyeKeys);
    addKeys(targetCurve, targetKeys);
}

float cOrbitFlight::turnAngle(float time) const
{
    const float from = static_cast<float>(targetKeys[std::size(targetKeys) - 1].time);
    return time > from ? turnRate * (time - from) : 0.0f;
}

void cOrbitFlight::draw(float time)
{
    beginMeshFlightFrame(eyeCurve, targetCurve, time);
    glRotatef(turnAngle(time), 0.0f, 0.0f, 1.0f);
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    drawTexturedMesh(izeMesh, izeTexture);
    glPopMatrix();
    drawTexturedMesh(mainMesh, mainTexture);
}
