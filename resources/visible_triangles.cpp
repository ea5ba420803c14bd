// SPDX-License-Identifier: MIT
#include "resources/visible_triangles.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounding in the GL and here differs by far less than this share of a coordinate's size, so
// a corner nearer a side than that counts as inside.
constexpr float sideMargin = 1e-4f;

enum : std::uint8_t { left = 1, right = 2, below = 4, above = 8, nearer = 16, farther = 32 };

bool same(const cVector3& a, const cVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The sides of the view volume the point lies clearly beyond. A little slack, relative to the
// size of the terms, covers the difference between this rounding and the GL's.
std::uint8_t outsideSides(const float (&m)[16], const cVector3& p)
{
    float clip[4];
    float size[4];
    for (int row = 0; row < 4; ++row) {
        clip[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
        size[row] = sideMargin * (std::fabs(m[row] * p.x) + std::fabs(m[4 + row] * p.y) + std::fabs(m[8 + row] * p.z) +
                                  std::fabs(m[12 + row]));
    }
    const float w = clip[3];
    std::uint8_t code = 0;
    if (clip[0] + w < -(size[0] + size[3])) code |= left;
    if (clip[0] - w > size[0] + size[3]) code |= right;
    if (clip[1] + w < -(size[1] + size[3])) code |= below;
    if (clip[1] - w > size[1] + size[3]) code |= above;
    if (clip[2] + w < -(size[2] + size[3])) code |= nearer;
    if (clip[2] - w > size[2] + size[3]) code |= farther;
    return code;
}
}  // namespace

void cVisibleTriangles::prepare(const cVector3* positions, const std::uint32_t* indices, std::size_t triangleCount)
{
    areaIndices.clear();
    for (std::size_t k = 0; k < triangleCount; ++k) {
        const std::uint32_t* corner = indices + 3 * k;
        const cVector3& a = positions[corner[0]];
        const cVector3& b = positions[corner[1]];
        const cVector3& c = positions[corner[2]];
        if (same(a, b) || same(b, c) || same(c, a)) continue;
        areaIndices.insert(areaIndices.end(), corner, corner + 3);
    }
    runs.clear();
    for (std::size_t first = 0; first < areaIndices.size(); first += 3 * runLength) {
        cRun run{first, std::min(3 * runLength, areaIndices.size() - first), {}, {}};
        run.low = run.high = positions[areaIndices[first]];
        for (std::size_t i = first; i < first + run.count; ++i) {
            const cVector3& p = positions[areaIndices[i]];
            run.low.set(std::min(run.low.x, p.x), std::min(run.low.y, p.y), std::min(run.low.z, p.z));
            run.high.set(std::max(run.high.x, p.x), std::max(run.high.y, p.y), std::max(run.high.z, p.z));
        }
        runs.push_back(run);
    }
    kept.resize(areaIndices.size());
}

cIndexRange cVisibleTriangles::select(const float (&m)[16])
{
    std::uint32_t* next = kept.data();
    for (const cRun& run : runs) {
        std::uint8_t outsideAll = 0x3f;
        for (int corner = 0; corner < 8 && outsideAll; ++corner) {
            const cVector3 p(corner & 1 ? run.high.x : run.low.x, corner & 2 ? run.high.y : run.low.y,
                             corner & 4 ? run.high.z : run.low.z);
            outsideAll &= outsideSides(m, p);
        }
        if (outsideAll) continue;
        next = std::copy(areaIndices.data() + run.first, areaIndices.data() + run.first + run.count, next);
    }
    return {kept.data(), static_cast<std::size_t>(next - kept.data())};
}
