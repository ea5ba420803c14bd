// SPDX-License-Identifier: MIT
#include "resources/n3d_loader.h"

#include <algorithm>
#include <cstdint>

#include "base/report.h"
#include "resources/input.h"
#include "resources/mesh.h"

// The records are read in blocks straight into the arrays, which matches the file only on a
// little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "N3D files are little-endian");
// Texture coordinates are read in blocks as two floats a record, so any padding would misalign
// them.
static_assert(sizeof(cTexCoord) == 2 * sizeof(float), "texture coordinates must stay packed");

cN3DLoader::cN3DLoader(cMesh* target, const std::string& path) : mesh(target), input(new cInputFile(path))
{
    const std::string reason = load();
    // The file is closed as soon as loading ends, whether or not it succeeded.
    input->close();
    if (!reason.empty()) report(cSeverity::warning, path, reason);
}

cN3DLoader::cN3DLoader(cMesh* target, const std::string& path, std::string& reason)
    : mesh(target), input(new cInputFile(path))
{
    reason = load();
    input->close();
}

cN3DLoader::~cN3DLoader() = default;

template <typename T>
std::unique_ptr<T[]> cN3DLoader::readRecords(std::uint32_t count, std::size_t elementsPerRecord)
{
    // Counted in 64 bits, so even the largest 32-bit count times three elements cannot wrap.
    const std::uint64_t elements = std::uint64_t{count} * elementsPerRecord;
    // Bytes between the position and the end, clamped so a position past the end counts as none
    // left.
    const long left = std::max(0L, input->getSize() - input->tell());
    // A zero count passes both checks and returns an empty, non-null array, so empty sections are
    // accepted.
    if (elements * sizeof(T) > static_cast<std::uint64_t>(left)) return nullptr;
    std::unique_ptr<T[]> records(new T[elements]);
    if (input->read(sizeof(T), elements, records.get()) != elements) return nullptr;
    return records;
}

bool cN3DLoader::readTerminatedString()
{
    std::string text;
    // The string's length may only be asked once the read has filled it.
    const int taken = input->readString(text);
    // readString returns one less than the string's length only when it added the NUL itself
    // because the data ended first.
    return taken == static_cast<int>(text.size());
}

std::string cN3DLoader::load()
{
    if (!input->isOpen()) return "cannot open the file";

    // Leading text, two numbers and the object name mean nothing to the demo.
    float firstNumber = 0.0f;
    std::int32_t secondNumber = 0;
    const bool headerRead = readTerminatedString() && input->readFloat(firstNumber) && input->readInt(secondNumber) &&
                            readTerminatedString();
    if (!headerRead) return "file ends inside the header";

    std::uint32_t vertexCount = 0;
    if (!input->readUInt(vertexCount)) return "file ends inside the vertex count";
    std::unique_ptr<cVector3[]> positions = readRecords<cVector3>(vertexCount, 1);
    if (!positions) return "file ends inside the positions";

    std::uint32_t texCoordCount = 0;
    if (!input->readUInt(texCoordCount)) return "file ends inside the texture-coordinate count";
    std::unique_ptr<cTexCoord[]> texCoords = readRecords<cTexCoord>(texCoordCount, 1);
    if (!texCoords) return "file ends inside the texture coordinates";
    // More pairs than vertices are accepted; fewer are refused, e.g. 10 pairs for 12 vertices,
    // since the arrays are drawn with one pair per vertex.
    if (texCoordCount != 0 && texCoordCount < vertexCount) {
        return std::to_string(texCoordCount) + " texture-coordinate pairs for " + std::to_string(vertexCount) +
               " vertices";
    }

    std::uint32_t triangleCount = 0;
    if (!input->readUInt(triangleCount)) return "file ends inside the triangle count";
    std::unique_ptr<std::uint32_t[]> indices = readRecords<std::uint32_t>(triangleCount, 3);
    if (!indices) return "file ends inside the triangles";
    // Every index is checked before any reaches the mesh, so normal computation and drawing never
    // read past the positions.
    for (std::uint64_t i = 0; i < std::uint64_t{triangleCount} * 3; ++i) {
        if (indices[i] >= vertexCount) {
            return "triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(indices[i]) + " of " +
                   std::to_string(vertexCount);
        }
    }

    // Ownership passes to the mesh only after all checks; any earlier return lets the unique_ptrs
    // free the arrays and leaves the mesh as it was.
    mesh->setVertices(vertexCount, positions.release());
    mesh->setTriangles(triangleCount, indices.release());
    // Without coordinates the mesh draws without texture arrays.
    mesh->setTexCoords(texCoordCount == 0 ? nullptr : texCoords.release());
    // Vertex normals are needed, since upload and draw do nothing without them; the winding is
    // taken as stored.
    mesh->computeNormals(false, true);
    // Uses the positions and indices set just above.
    mesh->computeClosure();
    return {};
}
