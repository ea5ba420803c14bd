// SPDX-License-Identifier: MIT
#include "resources/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <GL/glew.h>

#include "math/matrix.h"

namespace {
using cEdge = std::array<float, 6>;

// Six floats in one array compare lexicographically, start point first, so edges can be sorted and
// searched by position.
cEdge edge(const cVector3& from, const cVector3& to) { return {from.x, from.y, from.z, to.x, to.y, to.z}; }

// A NaN coordinate would leave the edge comparison without a consistent order for sort and
// binary_search, so such a mesh stays open.
bool isFinite(const cVector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

cMesh::~cMesh()
{
    delete[] indices;
    delete[] texCoords;
    delete[] faceNormals;
    delete[] vertexNormals;
    delete[] positions;
}

void cMesh::setVertices(std::uint32_t count, cVector3* newPositions)
{
    // Freeing only a different array lets a caller hand back the array it already gave.
    if (newPositions != positions) delete[] positions;
    vertexCount = count;
    changed = true;
    positions = newPositions;
}

void cMesh::setTriangles(std::uint32_t count, std::uint32_t* newIndices)
{
    if (newIndices != indices) delete[] indices;
    triangleCount = count;
    changed = true;
    indices = newIndices;
}

void cMesh::setTexCoords(cTexCoord* newTexCoords)
{
    if (newTexCoords != texCoords) delete[] texCoords;
    texCoords = newTexCoords;
    changed = true;
}

void cMesh::computeNormals(bool reverseWinding, bool withVertexNormals)
{
    changed = true;
    if (!faceNormals) faceNormals = new cVector3[triangleCount];
    for (std::uint32_t k = 0; k < triangleCount; ++k) {
        const cVector3& p0 = positions[indices[3 * k]];
        const cVector3 e1 = positions[indices[3 * k + 1]] - p0;
        const cVector3 e2 = positions[indices[3 * k + 2]] - p0;
        // Cross product of the two edges leaving the first corner: counter-clockwise corners give
        // a normal toward the viewer, and reverseWinding swaps the operands to flip it.
        faceNormals[k] = reverseWinding ? e2.cross(e1) : e1.cross(e2);
        faceNormals[k].normalize();
    }
    if (!withVertexNormals) return;
    if (!vertexNormals) vertexNormals = new cVector3[vertexCount];
    for (std::uint32_t i = 0; i < vertexCount; ++i) vertexNormals[i].clear();
    // Every face weighs the same, whatever its area: hard edges need their own vertices.
    for (std::uint32_t k = 0; k < triangleCount; ++k) {
        for (int corner = 0; corner < 3; ++corner) vertexNormals[indices[3 * k + corner]] += faceNormals[k];
    }
    // Example: a vertex on two faces with normals (0,0,1) and (1,0,0) sums to (1,0,1) and
    // normalizes to about (0.707, 0, 0.707).
    for (std::uint32_t i = 0; i < vertexCount; ++i) vertexNormals[i].normalize();
}

void cMesh::computeClosure()
{
    orientation = 0;
    if (!valid() || !std::all_of(positions, positions + vertexCount, isFinite)) return;
    std::vector<cEdge> edges;
    edges.reserve(3 * static_cast<std::size_t>(triangleCount));
    double volume = 0.0;
    for (std::uint32_t k = 0; k < triangleCount; ++k) {
        const cVector3& a = positions[indices[3 * k]];
        const cVector3& b = positions[indices[3 * k + 1]];
        const cVector3& c = positions[indices[3 * k + 2]];
        edges.push_back(edge(a, b));
        edges.push_back(edge(b, c));
        edges.push_back(edge(c, a));
        const cVector3 n = b.cross(c);
        // a · (b × c) is six times the signed volume of the tetrahedron from the origin to the
        // triangle; summed over a closed mesh it gives six times the enclosed volume, wherever the
        // origin lies.
        volume += static_cast<double>(a.x) * n.x + static_cast<double>(a.y) * n.y + static_cast<double>(a.z) * n.z;
    }
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const cEdge& e = edges[i];
        const cEdge back = {e[3], e[4], e[5], e[0], e[1], e[2]};
        // An edge passes only if it is not a point (its reverse differs), appears once (sorting
        // puts duplicates side by side), and its reverse is present, so each edge is paired with
        // one running the other way.
        const bool shared = e != back && (i + 1 == edges.size() || edges[i + 1] != e) &&
                            std::binary_search(edges.begin(), edges.end(), back);
        // Any failing edge leaves orientation at the 0 set on entry.
        if (!shared) return;
    }
    // The signed volume tells outward from inward winding.
    if (volume > 0.0) orientation = 1;
    // A closed mesh of zero volume, such as a flat one, keeps 0.
    if (volume < 0.0) orientation = -1;
}

void cMesh::upload() const
{
    if (!valid() || !vertexNormals) return;
    // The index count is widened before multiplying, so three times a large triangleCount cannot
    // wrap in 32 bits.
    buffers.upload(positions, vertexNormals, texCoords, vertexCount, indices, 3 * std::size_t{triangleCount});
    // The visible-triangle data was prepared from the old arrays, so the next drawVisible rebuilds
    // it.
    visibleStale = true;
    changed = false;
}

void cMesh::draw() const
{
    if (!valid() || !vertexNormals) return;
    if (changed) upload();
    buffers.draw();
}

void cMesh::drawVisible() const
{
    if (!valid() || !vertexNormals) return;
    if (changed) upload();
    if (visibleStale) {
        visible.prepare(positions, indices, triangleCount);
        visibleStale = false;
    }
    float modelView[16];
    float projection[16];
    float objectToClip[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Combines the current projection and model-view into the one object-to-clip matrix that
    // select takes.
    multiplyMatrices(projection, modelView, objectToClip);
    const cIndexRange range = visible.select(objectToClip);
    buffers.draw(range.indices, range.count);
}
