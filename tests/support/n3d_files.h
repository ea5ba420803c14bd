// SPDX-License-Identifier: MIT
#pragma once
// Builds N3D mesh files for loader tests and benchmarks, field by field as the format lays
// them out, with counts that may lie about what follows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct cN3DContent {
    std::string text = "N3D mesh";
    float firstNumber = 1.0f;
    std::int32_t secondNumber = 1;
    std::string objectName = "object";
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> texCoords;  // u, v per pair
    std::vector<std::uint32_t> indices;
    std::optional<std::uint32_t> vertexCount;  // stored instead of the true counts when set
    std::optional<std::uint32_t> texCoordCount;
    std::optional<std::uint32_t> triangleCount;
};

struct cN3DFile {
    std::string bytes;
    // Where each of the ten fields begins, in file order (header text, two numbers, object
    // name, vertex count, positions, pair count, pairs, triangle count, triangles).
    std::vector<std::size_t> fieldStarts;
};

cN3DFile makeN3D(const cN3DContent& content);
// A flat grid of quads in the z = 0 plane with as many triangles as asked (rounded up to even).
cN3DContent gridContent(std::uint32_t triangles);
