// SPDX-License-Identifier: MIT
#include "parts/pyramids.h"

#include <GL/glew.h>

#include "draw/mesh_flight.h"
#include "draw/overlay.h"
#include "engine/demo.h"

namespace {
// The last eye key lies beyond the part's end.
constexpr cPathKey eyeKeys[] = {
    {0, 440, -482, 170},
    {9000, 80, -482, 168},
    {19000, -300, 482, 167},
};
constexpr cPathKey targetKeys[] = {
    {0, 11, 1, 48},
    {7033, 11, 1.5f, 48},
};
// Strobe opacity: twelve hand-timed pulses of about 100 ms, none before the first.
constexpr cScalarKey flashKeys[] = {
    {8304, 0},  {8354, 1},  {8404, 0},  {8644, 0},  {8694, 1},     {8784, 0},  {9024, 0},  {9074, 1},     {9134, 0},
    {9184, 0},  {9234, 1},  {9284, 0},  {9364, 0},  {9414, 1},     {9464, 0},  {9544, 0},  {9594, 1},     {9644, 0},
    {9724, 0},  {9784, 1},  {9834, 0},  {10094, 0}, {10151, 0.5f}, {10201, 0}, {10464, 0}, {10518, 0.2f}, {10554, 0},
    {10844, 0}, {10894, 1}, {10944, 0}, {11214, 0}, {11264, 0.5f}, {11314, 0}, {11574, 0}, {11634, 0.2f}, {11684, 0},
};
constexpr float pyramidLight[4] = {-42.0f, -194.0f, 310.0f, 0.0f};
}

// The pyramids draw with the overlays' blending, in fog; their colour keeps them opaque.
cPyramids::cPyramids()
    : cPart([] {
          cGlState state = cGlState::scene();
          state.blendByAlpha();
          state.fogBetween(200.0f, 1000.0f);
          return state;
      }())
{
}

void cPyramids::setup()
{
    pyramidMesh1 = owner->assets.findMesh("pramid1.N3D");
    pyramidMesh2 = owner->assets.findMesh("pramid2.N3D");
    pyramidTexture1 = owner->assets.findTexture("texg.png");
    pyramidTexture2 = owner->assets.findTexture("pyra777.png");
    eyeCurve.addKeys(eyeKeys);
    targetCurve.addKeys(targetKeys);
    flashCurve.addKeys(flashKeys);
}

void cPyramids::draw(const cFrameInput& input)
{
    lookAlongCurves(eyeCurve, targetCurve, input.wholePartTime(), {0.0f, 1.0f, 1.0f});
    // Placed under the camera: the light stays fixed in the scene.
    setMeshLighting(pyramidLight);
    drawTexturedMesh(pyramidMesh1, pyramidTexture1);
    drawTexturedMesh(pyramidMesh2, pyramidTexture2);
    drawFade(cVector3(0.0f, 0.0f, 0.0f), flashCurve.getValue(input.partTime));
}
