// SPDX-License-Identifier: MIT
#pragma once
// Reads an N3D mesh file: a header that is stepped over, then V positions, T texture
// coordinate pairs and F triangles of vertex indices, all little-endian 32-bit values.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class cMesh;
class cInputFile;

class cN3DLoader {
public:
    // Loads at once. A file that is unreadable, truncated, short of texture coordinates or
    // indexes past its vertices leaves the mesh empty, said in one line on standard error.
    cN3DLoader(cMesh* mesh, const std::string& path);
    // The same, but the reason for refusing the file is handed back (empty when it loaded)
    // instead of said, so a loader on a worker thread leaves the saying to the caller.
    cN3DLoader(cMesh* mesh, const std::string& path, std::string& reason);
    ~cN3DLoader();

private:
    cMesh* mesh;
    std::unique_ptr<cInputFile> input;

    // Empty when the mesh was filled, else why the file was refused.
    std::string load();
    // Reads a string of the header; false when the data ends before its NUL.
    bool readTerminatedString();
    // Reads count records of elementsPerRecord elements into a new array (null when the file
    // ends first). The bytes left are checked before allocating, so a hostile count costs nothing.
    template <typename T>
    std::unique_ptr<T[]> readRecords(std::uint32_t count, std::size_t elementsPerRecord);
};
