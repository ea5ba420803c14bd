#include "resources/mesh.h"

#include <initializer_list>

#include <GL/glew.h>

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
    positions = newPositions;
}

void cMesh::setTriangles(std::uint32_t count, std::uint32_t* newIndices)
{
    if (newIndices != indices) delete[] indices;
    triangleCount = count;
    indices = newIndices;
}

void cMesh::setTexCoords(cTexCoord* newTexCoords)
{
    if (newTexCoords != texCoords) delete[] texCoords;
    texCoords = newTexCoords;
}

void cMesh::computeNormals(bool reverseWinding, bool withVertexNormals)
{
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

void cMesh::draw() const
{
    if (empty() || !vertexNormals) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, vertexNormals);
    // Both units get the same coordinates; they stay enabled for whoever draws next. A mesh
    // without coordinates must not leave another mesh's shorter array enabled.
    for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}) {
        glClientActiveTextureARB(unit);
        if (texCoords) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * triangleCount), GL_UNSIGNED_INT, indices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}
