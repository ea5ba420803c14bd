// SPDX-License-Identifier: MIT
#include "parts/pyramids.h"

#include <GL/glew.h>

#include "draw/overlay.h"
#include "engine/demo.h"
#include "parts/mesh_flight.h"

namespace {
// Milliseconds after the part's start; the last eye key lies beyond the part's end.
constexpr cKeyRow eyeKeys[] = {
    {0, 440, -482, 170}, {9000, 80, -482, 168}, {19000, -300, 482, 167},
};
constexpr cKeyRow targetKeys[] = {
    {0, 11, 1, 48}, {7033, 11, 1.5f, 48},
};
// Strobe opacity at absolute demo milliseconds: twelve hand-timed pulses of about 100 ms.
constexpr struct {
    float time, opacity;
} flashKeys[] = {
    {0, 0},        {90400, 0},    {90450, 1},      {90500, 0}, {90740, 0}, {90790, 1},    {90880, 0},
    {91120, 0},    {91170, 1},    {91230, 0},      {91280, 0}, {91330, 1}, {91380, 0},    {91460, 0},
    {91510, 1},    {91560, 0},    {91640, 0},      {91690, 1}, {91740, 0}, {91820, 0},    {91880, 1},
    {91930, 0},    {92190, 0},    {92247, 0.5f},   {92297, 0}, {92560, 0}, {92614, 0.2f}, {92650, 0},
    {92940, 0},    {92990, 1},    {93040, 0},      {93310, 0}, {93360, 0.5f}, {93410, 0}, {93670, 0},
    {93730, 0.2f}, {93780, 0},
};
constexpr float pyramidLight[4] = {-42.0f, -194.0f, 310.0f, 0.0f};
constexpr float fogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float fogStart = 200.0f;
constexpr float fogEnd = 1000.0f;
}

// The pyramids draw with the overlays' blending, in fog; their colour keeps them opaque.
cPyramids::cPyramids() : cPart([] {
    cGlState state = cGlState::scene();
    state.blendByAlpha();
    state.fog = true;
    return state;
}()) {}

void cPyramids::setup()
{
    pyramidMesh1 = owner->findMesh("pramid1.N3D");
    pyramidMesh2 = owner->findMesh("pramid2.N3D");
    pyramidTexture1 = owner->findTexture("texg.png");
    pyramidTexture2 = owner->findTexture("pyra777.png");
    addKeys(eyeCurve, eyeKeys, start);
    addKeys(targetCurve, targetKeys, start);
    for (const auto& key : flashKeys) flashCurve.addKey({key.time, {0.0f, key.opacity, 0.0f}});
}

void cPyramids::draw(float time)
{
    lookAlongCurves(eyeCurve, targetCurve, time, {0.0f, 1.0f, 1.0f});
    // Placed under the camera: the light stays fixed in the scene.
    setMeshLighting(pyramidLight);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, fogEnd);
    glEnable(GL_FOG);
    drawTexturedMesh(pyramidMesh1, pyramidTexture1);
    drawTexturedMesh(pyramidMesh2, pyramidTexture2);
    const float opacity = flashCurve.getValue(time).y;
    drawScreenQuadCentered(nullptr, 0.5f, 0.5f, 1.0f, 1.0f, cVector3(0.0f, 0.0f, 0.0f), opacity, GL_SRC_ALPHA,
                           GL_ONE_MINUS_SRC_ALPHA);
}
