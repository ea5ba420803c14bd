// SPDX-License-Identifier: MIT
#pragma once
// An indexed triangle list with positions, computed normals and one set of texture
// coordinates, drawn from GL buffers that follow the arrays. The data folder's meshes are owned by
// the demo's assets; a tunnel owns the mesh it animates. The mesh owns every array handed to it.
#include <cstdint>

#include "math/vector.h"
#include "resources/vertex_buffers.h"
#include "resources/visible_triangles.h"

class cMesh {
public:
    std::uint32_t vertexCount = 0;
    std::uint32_t triangleCount = 0;
    std::uint32_t* indices = nullptr;
    cTexCoord* texCoords = nullptr;
    cVector3* faceNormals = nullptr;
    cVector3* vertexNormals = nullptr;
    cVector3* positions = nullptr;
    // +1 when the mesh is closed and its triangles turn counter-clockwise seen from outside,
    // -1 when closed and clockwise, 0 when open: only a closed mesh may have its back faces
    // culled. Set by computeClosure; the loader calls it.
    int orientation = 0;

    cMesh() = default;
    cMesh(const cMesh&) = delete;
    cMesh& operator=(const cMesh&) = delete;
    ~cMesh();

    // The setters take ownership of arrays allocated with new[].
    void setVertices(std::uint32_t count, cVector3* newPositions);
    void setTriangles(std::uint32_t count, std::uint32_t* newIndices);
    void setTexCoords(cTexCoord* newTexCoords);
    // Allocates the normal arrays on the first call only, so per-frame recomputation is free
    // of allocation; the counts must not grow afterwards. Call it after moving vertices: it
    // also marks the arrays for copying to the GL buffers.
    void computeNormals(bool reverseWinding, bool withVertexNormals);
    // Closed means every edge is shared by exactly two triangles that run it in opposite
    // directions. Edges are compared by position, since a cube with hard edges repeats its
    // corners.
    void computeClosure();
    bool closed() const { return orientation != 0; }
    // Copies the arrays to the GL buffers (a GL context must be current), so the first draw
    // allocates nothing; a mesh built without a context is copied by its first draw instead.
    void upload() const;
    // Draws nothing while the mesh is not valid. Copies the arrays
    // first when they changed since the last copy.
    void draw() const;
    // Draws only the triangles that can show under the current model-view and projection,
    // nearest first (see cVisibleTriangles).
    void drawVisible() const;
    // Whether there is anything to draw: false for a file that was rejected.
    bool valid() const { return triangleCount != 0 && positions && indices; }

private:
    // Drawing keeps the buffers in step with the arrays, which is not a change of the mesh.
    mutable cVertexBuffers buffers;
    // Taken on the first drawVisible after a change, so meshes drawn whole never pay for it.
    mutable cVisibleTriangles visible;
    mutable bool visibleStale = true;
    mutable bool changed = true;
};
