// SPDX-License-Identifier: MIT
#include "draw/tube.h"

#include <cmath>
#include <cstdint>

#include <GL/glew.h>

#include "resources/texture.h"

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr double bendRadius = 3.0;
constexpr float tubeRadius = 3.0f;
constexpr int tubeLength = 100;
constexpr float slidePerPhase = 0.1f;
}

void buildTube(cMesh& mesh, int rings, int segments)
{
    if (rings < 2 || segments < 2) return;
    const int count = rings * segments;
    // Segment S - 1 lies on segment 0 with the texture's other edge, so the cells run from
    // segment 0 round to S - 1 and none joins S - 1 back to 0: that cell would have no area,
    // and its arbitrary normal would darken the seam.
    const int cells = segments - 1;
    const std::uint32_t triangles = 2u * static_cast<std::uint32_t>(cells) * static_cast<std::uint32_t>(rings - 1);
    std::uint32_t* indices = new std::uint32_t[3 * triangles];
    for (int i = 0; i < rings - 1; ++i) {
        const std::uint32_t a = static_cast<std::uint32_t>(i * segments);
        const std::uint32_t b = static_cast<std::uint32_t>((i + 1) * segments);
        for (int j = 0; j < cells; ++j) {
            const std::uint32_t jn = static_cast<std::uint32_t>(j + 1);
            const std::uint32_t jc = static_cast<std::uint32_t>(j);
            std::uint32_t* cell = indices + (i * cells + j) * 6;
            cell[0] = a + jn;
            cell[1] = a + jc;
            cell[2] = b + jc;
            cell[3] = a + jn;
            cell[4] = b + jc;
            cell[5] = b + jn;
        }
    }
    mesh.setTriangles(triangles, indices);
    mesh.setVertices(static_cast<std::uint32_t>(count), new cVector3[count]());
    mesh.setTexCoords(new cTexCoord[count]());
    // The normal arrays are made now, so no frame allocates.
    mesh.computeNormals(true, true);
}

void shapeTube(cMesh& mesh, int rings, int segments, float phase)
{
    if (!mesh.valid() || !mesh.texCoords) return;
    const double a0 = phase * 2.0 * pi / rings;
    const double cx0 = bendRadius * std::cos(a0);
    const double cy0 = bendRadius * std::sin(a0);
    for (int i = 0; i < rings; ++i) {
        // Subtracting ring 0's point of the circle keeps ring 0 on the axis at every phase.
        const double a1 = (i + phase) * 2.0 * pi / rings;
        const double cx = bendRadius * std::cos(a1) - cx0;
        const double cy = bendRadius * std::sin(a1) - cy0;
        const float z = static_cast<float>(-tubeLength * i / rings);
        const float v = static_cast<float>(i) / static_cast<float>(rings) + slidePerPhase * phase;
        cVector3* ring = mesh.positions + i * segments;
        cTexCoord* ringCoords = mesh.texCoords + i * segments;
        for (int j = 0; j < segments; ++j) {
            // Segments 0 and S - 1 meet at angle 0 and 2 pi, carrying u = 0 and u = 1: the
            // repeating texture goes on across the seam.
            const float turn = static_cast<float>(j) / static_cast<float>(segments - 1);
            const float angle = turn * 2.0f * static_cast<float>(pi);
            ringCoords[j] = {turn, v};
            ring[j].set(static_cast<float>(tubeRadius * std::cos(angle) + cx),
                        static_cast<float>(tubeRadius * std::sin(angle) + cy), z);
        }
    }
    mesh.computeNormals(true, true);
    // Each of the seam's two vertices sees the cells on its own side only; both take the
    // normal of all of them, so the light runs on smoothly across the seam.
    for (int i = 0; i < rings; ++i) {
        cVector3& first = mesh.vertexNormals[i * segments];
        cVector3& last = mesh.vertexNormals[i * segments + segments - 1];
        first += last;
        first.normalize();
        last = first;
    }
}

void drawTube(cMesh& mesh, int rings, int segments, float phase, const cTexture* texture)
{
    shapeTube(mesh, rings, segments, phase);
    if (texture) {
        texture->bind(0);
    } else {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glDisable(GL_TEXTURE_2D);
    }
    mesh.draw();
}
