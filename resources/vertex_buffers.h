// SPDX-License-Identifier: MIT
#pragma once
// GL buffer objects holding an indexed triangle list, so a draw reads vertices the driver
// already has instead of copying client arrays on every call. Each owner (a mesh, the cube
// field) keeps its own set and frees it with itself. A driver without buffer objects gets
// the same triangles from client arrays kept here.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/vector.h"

struct cTexCoord {
    float u, v;
};

class cVertexBuffers {
public:
    cVertexBuffers() = default;
    cVertexBuffers(const cVertexBuffers&) = delete;
    cVertexBuffers& operator=(const cVertexBuffers&) = delete;
    ~cVertexBuffers();

    // Copies the arrays in; the buffers are made on the first call and grown only when a list
    // gets longer, so a list rewritten every frame reuses its storage. Null texture
    // coordinates mean none.
    void upload(const cVector3* positions, const cVector3* normals, const cTexCoord* texCoords, std::size_t vertexCount,
                const std::uint32_t* indices, std::size_t indexCount);
    // Replaces the index list alone, for lists whose vertices stay and whose triangles change;
    // the vertices must have been uploaded before.
    void uploadIndices(const std::uint32_t* indices, std::size_t count);
    // Draws the uploaded triangles with their normals. Texture coordinates feed units 0 and 1 and
    // stay enabled for whoever draws next; without them both units' arrays are off, so no other
    // list's shorter array is read. Vertex and normal arrays end disabled, no buffer bound.
    void draw() const;
    // The same with a list of indices in client memory that picks from the uploaded vertices,
    // e.g. the part of the triangles that can be seen this frame.
    void draw(const std::uint32_t* indices, std::size_t count) const;

private:
    // Null indices draw the uploaded list.
    void drawIndexed(const std::uint32_t* indices, std::size_t count) const;
    // Decided on the first upload and kept, so the buffers never change kind.
    enum class cKind { undecided, bufferObjects, clientArrays };
    cKind kind = cKind::undecided;
    // The client-array copies: positions, then normals, then texture coordinates, as floats.
    std::vector<float> vertexData;
    std::vector<std::uint32_t> indexData;
    // GL buffer names (GLuint), kept as plain integers so includers need no GL header.
    unsigned int vertexBuffer = 0;  // positions, then normals, then texture coordinates
    unsigned int indexBuffer = 0;
    std::size_t vertexCapacity = 0;  // bytes
    std::size_t indexCapacity = 0;
    std::size_t normalOffset = 0;
    std::size_t texCoordOffset = 0;
    bool withTexCoords = false;
    std::size_t indexCount = 0;
};
