// SPDX-License-Identifier: MIT
#include "tests/support/n3d_files.h"

#include <cmath>
#include <cstring>

namespace {

// Copies the value's bytes in the host's byte order and size.
template <typename T>
void append(std::string& bytes, T value)
{
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof value);
}

template <typename T>
void appendAll(std::string& bytes, const std::vector<T>& values)
{
    for (T value : values) append(bytes, value);
}

}  // namespace

cN3DFile makeN3D(const cN3DContent& content)
{
    cN3DFile file;
    std::string& bytes = file.bytes;
    // Each call records where the next field begins, giving ten starts for the ten fields written
    // below.
    auto field = [&file] { file.fieldStarts.push_back(file.bytes.size()); };
    field();
    // Both text fields end with a NUL.
    bytes.append(content.text).push_back('\0');
    field();
    append(bytes, content.firstNumber);
    field();
    append(bytes, content.secondNumber);
    field();
    bytes.append(content.objectName).push_back('\0');
    field();
    // Each count defaults to the data's length divided by its components (positions / 3, pairs /
    // 2, indices / 3), unless the content sets a count; the data itself is always written in full,
    // so a set count can disagree with it.
    append(bytes, content.vertexCount.value_or(static_cast<std::uint32_t>(content.positions.size() / 3)));
    field();
    appendAll(bytes, content.positions);
    field();
    append(bytes, content.texCoordCount.value_or(static_cast<std::uint32_t>(content.texCoords.size() / 2)));
    field();
    appendAll(bytes, content.texCoords);
    field();
    append(bytes, content.triangleCount.value_or(static_cast<std::uint32_t>(content.indices.size() / 3)));
    field();
    appendAll(bytes, content.indices);
    return file;
}

cN3DContent gridContent(std::uint32_t triangles)
{
    // The triangle count is rounded up to whole quads and laid out near square. For 5 triangles: 3
    // quads, 2 columns, 2 rows, 9 vertices and 6 triangles.
    const std::uint32_t quads = (triangles + 1) / 2;
    const std::uint32_t columns = static_cast<std::uint32_t>(std::ceil(std::sqrt(double(quads))));
    const std::uint32_t rows = (quads + columns - 1) / columns;
    cN3DContent content;
    for (std::uint32_t y = 0; y <= rows; ++y) {
        for (std::uint32_t x = 0; x <= columns; ++x) {
            content.positions.insert(content.positions.end(), {float(x), float(y), 0.0f});
            // Texture coordinates span 0 to 1 across the grid's vertices.
            content.texCoords.insert(content.texCoords.end(), {float(x) / columns, float(y) / rows});
        }
    }
    for (std::uint32_t quad = 0; quad < quads; ++quad) {
        const std::uint32_t x = quad % columns;
        const std::uint32_t y = quad / columns;
        // Each vertex row holds columns + 1 vertices. Each quad becomes two triangles that share
        // corner + 1 and above.
        const std::uint32_t corner = y * (columns + 1) + x;
        const std::uint32_t above = corner + columns + 1;
        content.indices.insert(content.indices.end(), {corner, corner + 1, above, corner + 1, above + 1, above});
    }
    return content;
}
