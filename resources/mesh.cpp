#include "resources/mesh.h"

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
    for (std::uint32_t i = 0; i < vertexCount; ++i) vertexNormals[i].normalize();
}

void cMesh::upload() const
{
    if (empty() || !vertexNormals) return;
    buffers.upload(positions, vertexNormals, texCoords, vertexCount, indices, 3 * std::size_t{triangleCount});
    changed = false;
}

void cMesh::draw() const
{
    if (empty() || !vertexNormals) return;
    if (changed) upload();
    buffers.draw();
}
