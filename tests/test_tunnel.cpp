// SPDX-License-Identifier: MIT
// The tube both tunnels fly through: its index grid, ring centres, depths and texture slide,
// and the two parts driving it from demo time on a real context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <GL/glew.h>

#include "draw/tube.h"
#include "engine/demo.h"
#include "parts/lit_tunnel.h"
#include "parts/plain_tunnel.h"
#include "resources/mesh.h"
#include "tests/support/draw_part.h"
#include "tests/support/gl_context.h"

namespace {
constexpr double pi = 3.14159265358979323846;

// Segment 0 sits at angle 0, one tube radius (3) right of its ring's centre.
cVector3 ringCentre(const cMesh& mesh, int segments, int ring)
{
    const cVector3& first = mesh.positions[ring * segments];
    return {first.x - 3.0f, first.y, first.z};
}

float distance2d(const cVector3& a, float x, float y) { return std::hypot(a.x - x, a.y - y); }
}

TEST(Tube, IndexGridJoinsNeighbouringRingsRoundTheCircumferenceUpToTheSeam)
{
    cMesh mesh;
    buildTube(mesh, 20, 30);
    ASSERT_EQ(mesh.triangleCount, 1102u);
    ASSERT_EQ(mesh.vertexCount, 600u);

    const struct {
        int cell;
        std::uint32_t expected[6];
    } cells[] = {
        {0, {1, 0, 30, 1, 30, 31}},                      // ring 0, segment 0
        {28, {29, 28, 58, 29, 58, 59}},                  // ring 0, the last cell, up to the seam
        {18 * 29 + 28, {569, 568, 598, 569, 598, 599}},  // last cell of the grid
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.cell);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(mesh.indices[c.cell * 6 + k], c.expected[k]) << k;
    }
    for (std::uint32_t k = 0; k < 3 * mesh.triangleCount; ++k) ASSERT_LT(mesh.indices[k], mesh.vertexCount);
    // Segment 29 lies on segment 0: a cell joining them would have no area.
    for (std::uint32_t k = 0; k < mesh.triangleCount; ++k) {
        bool first = false, last = false;
        for (int corner = 0; corner < 3; ++corner) {
            first = first || mesh.indices[3 * k + corner] % 30 == 0;
            last = last || mesh.indices[3 * k + corner] % 30 == 29;
        }
        EXPECT_FALSE(first && last) << "triangle " << k;
    }
}

TEST(Tube, RingsFollowOneTurnOfAHelixWithRingZeroOnTheAxis)
{
    cMesh mesh;
    buildTube(mesh, 20, 30);
    for (float phase : {0.0f, 0.37f, 1.0f, 0.868f, 350.85f}) {
        SCOPED_TRACE(phase);
        shapeTube(mesh, 20, 30, phase);
        const double a0 = phase * 2.0 * pi / 20.0;
        const float helixX = static_cast<float>(-3.0 * std::cos(a0));
        const float helixY = static_cast<float>(-3.0 * std::sin(a0));
        const cVector3 first = ringCentre(mesh, 30, 0);
        EXPECT_NEAR(first.x, 0.0f, 1e-4f);
        EXPECT_NEAR(first.y, 0.0f, 1e-4f);
        for (int i = 0; i < 20; ++i) {
            const cVector3 centre = ringCentre(mesh, 30, i);
            EXPECT_NEAR(distance2d(centre, helixX, helixY), 3.0f, 1e-4f) << "ring " << i;
            for (int j = 0; j < 30; ++j) {
                EXPECT_NEAR(distance2d(mesh.positions[i * 30 + j], centre.x, centre.y), 3.0f, 1e-4f);
                EXPECT_EQ(mesh.positions[i * 30 + j].z, centre.z);
            }
        }
    }
    // At phase 0 the helix is centred at (-3, 0), so the middle ring is opposite the axis.
    shapeTube(mesh, 20, 30, 0.0f);
    const cVector3 middle = ringCentre(mesh, 30, 10);
    EXPECT_NEAR(middle.x, -6.0f, 1e-4f);
    EXPECT_NEAR(middle.y, 0.0f, 1e-4f);
}

TEST(Tube, RingDepthsAreTruncatedFractionsOfAHundredUnits)
{
    const struct {
        int rings, ring;
        float depth;
    } cases[] = {
        {20, 0, 0.0f}, {20, 1, -5.0f}, {20, 19, -95.0f}, {7, 1, -14.0f}, {7, 3, -42.0f}, {7, 6, -85.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rings << " rings, ring " << c.ring);
        cMesh mesh;
        buildTube(mesh, c.rings, 4);
        shapeTube(mesh, c.rings, 4, 0.3f);
        EXPECT_EQ(ringCentre(mesh, 4, c.ring).z, c.depth);
    }
}

TEST(Tube, TextureSlidesATenthAlongTheTubePerUnitOfPhase)
{
    cMesh mesh;
    buildTube(mesh, 20, 30);
    shapeTube(mesh, 20, 30, 0.0f);
    const std::vector<cTexCoord> atRest(mesh.texCoords, mesh.texCoords + 600);
    shapeTube(mesh, 20, 30, 1.0f);
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 30; ++j) {
            const cTexCoord& rest = atRest[i * 30 + j];
            const cTexCoord& moved = mesh.texCoords[i * 30 + j];
            EXPECT_FLOAT_EQ(rest.u, j / 29.0f);
            EXPECT_FLOAT_EQ(rest.v, i / 20.0f);
            EXPECT_FLOAT_EQ(moved.u, rest.u);
            EXPECT_NEAR(moved.v - rest.v, 0.1f, 1e-6f);
        }
    }
}

TEST(Tube, NormalsPointInwardsSoTheLightReachesTheWallsFromInside)
{
    cMesh mesh;
    buildTube(mesh, 20, 30);
    shapeTube(mesh, 20, 30, 2.5f);
    for (int i = 1; i < 19; ++i) {
        const cVector3 centre = ringCentre(mesh, 30, i);
        // The seam's two vertices included: they share one place and one normal.
        for (int j = 0; j < 30; ++j) {
            const cVector3& p = mesh.positions[i * 30 + j];
            const cVector3& n = mesh.vertexNormals[i * 30 + j];
            const float inwards = (n.x * (centre.x - p.x) + n.y * (centre.y - p.y)) / 3.0f;
            EXPECT_GT(inwards, 0.8f) << "ring " << i << " segment " << j;
        }
        const cVector3& first = mesh.vertexNormals[i * 30];
        const cVector3& last = mesh.vertexNormals[i * 30 + 29];
        EXPECT_FLOAT_EQ(first.x, last.x);
        EXPECT_FLOAT_EQ(first.y, last.y);
        EXPECT_FLOAT_EQ(first.z, last.z);
    }
}

TEST(Tube, TextureCoordinatesRunOnAcrossTheSeam)
{
    cMesh mesh;
    buildTube(mesh, 20, 30);
    shapeTube(mesh, 20, 30, 0.6f);
    for (int i = 0; i < 20; ++i) {
        // One step of u from the last cell's near side to the seam and on into the first cell,
        // counting whole turns of the repeating texture as none.
        const cTexCoord* ring = mesh.texCoords + i * 30;
        const float step = ring[29].u - ring[28].u;
        EXPECT_NEAR(ring[1].u - ring[0].u, step, 1e-6f) << "ring " << i;
        EXPECT_NEAR(std::remainder(ring[29].u - ring[0].u, 1.0f), 0.0f, 1e-6f) << "ring " << i;
        EXPECT_FLOAT_EQ(ring[29].v, ring[0].v);
    }
}

TEST(Tube, FramesReuseTheArraysMadeAtSetup)
{
    cMesh mesh;
    buildTube(mesh, 20, 30);
    const void* arrays[] = {mesh.positions, mesh.texCoords, mesh.indices, mesh.faceNormals, mesh.vertexNormals};
    for (const void* array : arrays) ASSERT_NE(array, nullptr);
    for (float phase : {0.0f, 1.0f, 200.0f}) shapeTube(mesh, 20, 30, phase);
    const void* after[] = {mesh.positions, mesh.texCoords, mesh.indices, mesh.faceNormals, mesh.vertexNormals};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(after[k], arrays[k]) << k;
}

TEST(Tube, TooFewRingsOrSegmentsLeaveAnEmptyMesh)
{
    for (const auto& size : {std::pair{1, 30}, std::pair{20, 1}, std::pair{0, 0}, std::pair{-3, 30}}) {
        cMesh mesh;
        buildTube(mesh, size.first, size.second);
        shapeTube(mesh, size.first, size.second, 1.0f);
        EXPECT_FALSE(mesh.valid());
    }
}

// Both parts without their pictures: the tube is drawn untextured and the overlays skipped.
TEST(Tunnels, PhaseFollowsDemoTimeAndTheTubeFillsTheScreen)
{
    cGlContext gl(64, 48);
    cDemo demo;
    demo.window = &gl.window;
    demo.frame = gl.frame;
    cPlainTunnel plainTunnel(20, 30);
    cLitTunnel litTunnel;
    demo.addPart(&litTunnel, 10850.0f, 35550.0f, 1);
    demo.addPart(&plainTunnel, 118051.0f, 142022.0f, 1);
    litTunnel.setup();
    plainTunnel.setup();

    // cPlainTunnel: P = time / 100, so 100 ms is one unit of phase.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawAt(plainTunnel, 100.0f);
    EXPECT_NEAR(plainTunnel.mesh.texCoords[0].v, 0.1f, 1e-6f);
    const auto pixels = gl.readPixels();
    for (const auto& corner : {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 47}, std::pair{63, 47}}) {
        EXPECT_EQ(gl.pixel(pixels, corner.first, corner.second), rgba(255, 255, 255));
    }

    // cLitTunnel before its first speed key uses that key's factor: P = 10850 x 0.00008.
    drawAt(litTunnel, 10850.0f);
    EXPECT_NEAR(litTunnel.mesh.texCoords[0].v, 0.1f * 10850.0f * 0.00008f, 1e-5f);
    drawAt(litTunnel, 35085.0f);
    EXPECT_NEAR(litTunnel.mesh.texCoords[0].v, 0.1f * 350.85f, 1e-3f);
}
