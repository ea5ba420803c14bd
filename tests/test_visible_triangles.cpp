// SPDX-License-Identifier: MIT
// The choice of triangles a mesh sends: nothing that could show is left out, what lies wholly
// beyond one side of the view goes, triangles without area go, and the order is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "math/matrix.h"
#include "resources/visible_triangles.h"

namespace {
// Clip space equals object space: the view volume is the cube from -1 to 1.
constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::vector<std::uint32_t> select(cVisibleTriangles& visible, const float (&m)[16])
{
    const cIndexRange range = visible.select(m);
    return {range.indices, range.indices + range.count};
}
}  // namespace

TEST(VisibleTriangles, KeepsWhatMayShowAndDropsWhatCannot)
{
    const struct {
        const char* what;
        cVector3 a, b, c;
        bool kept;
    } cases[] = {
        {"inside", {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}, true},
        {"beyond the left side", {-3, 0, 0}, {-2, 0, 0}, {-2, 1, 0}, false},
        {"beyond the right side", {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, false},
        {"below", {0, -3, 0}, {1, -3, 0}, {0, -2, 0}, false},
        {"above", {0, 2, 0}, {1, 2, 0}, {0, 3, 0}, false},
        {"nearer than the near plane", {0, 0, -2}, {1, 0, -2}, {0, 1, -2}, false},
        {"farther than the far plane", {0, 0, 2}, {1, 0, 2}, {0, 1, 2}, false},
        {"across the right side", {0.5f, 0, 0}, {3, 0, 0}, {3, 1, 0}, true},
        {"corners beyond different sides", {-3, 0, 0}, {3, 0, 0}, {0, 3, 0}, true},
        {"a hair beyond the right side", {1.00001f, 0, 0}, {1.00001f, 1, 0}, {1.00001f, 0, 1}, true},
        {"two corners in one place", {0, 0, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, false},
        {"in a line but apart", {0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cVector3 positions[] = {c.a, c.b, c.c};
        const std::uint32_t indices[] = {0, 1, 2};
        cVisibleTriangles visible;
        visible.prepare(positions, indices, 1);
        EXPECT_EQ(select(visible, identity).size(), c.kept ? 3u : 0u);
    }
}

TEST(VisibleTriangles, BehindTheEyeGoesUnderAPerspective)
{
    // A 90-degree perspective from the origin looking down -z, near 1, far 100.
    const float n = 1.0f, f = 100.0f;
    const float perspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    const cVector3 positions[] = {{-1, -1, -10}, {1, -1, -10}, {0, 1, -10}, {-1, -1, 10}, {1, -1, 10}, {0, 1, 10}};
    const std::uint32_t ahead[] = {0, 1, 2};
    const std::uint32_t behind[] = {3, 4, 5};
    cVisibleTriangles visible;
    visible.prepare(positions, ahead, 1);
    EXPECT_EQ(select(visible, perspective).size(), 3u);
    visible.prepare(positions, behind, 1);
    EXPECT_EQ(select(visible, perspective).size(), 0u);
}

TEST(VisibleTriangles, KeptTrianglesKeepTheirOrderAndWholeRunsGo)
{
    // Three runs: inside, outside, and one with a single triangle inside among outside ones.
    const std::size_t run = cVisibleTriangles::runLength;
    std::vector<cVector3> positions;
    std::vector<std::uint32_t> indices;
    auto add = [&](float x) {
        const auto first = static_cast<std::uint32_t>(positions.size());
        positions.insert(positions.end(), {{x, 0, 0}, {x + 0.1f, 0, 0}, {x, 0.1f, 0}});
        indices.insert(indices.end(), {first, first + 1, first + 2});
    };
    for (std::size_t k = 0; k < run; ++k) add(0.0f);
    for (std::size_t k = 0; k < run; ++k) add(5.0f);
    for (std::size_t k = 0; k < run; ++k) add(k == run / 2 ? 0.0f : 5.0f);
    cVisibleTriangles visible;
    visible.prepare(positions.data(), indices.data(), indices.size() / 3);
    const std::vector<std::uint32_t> kept = select(visible, identity);
    std::vector<std::uint32_t> expected(indices.begin(), indices.begin() + 3 * run);
    expected.insert(expected.end(), indices.begin() + 6 * run, indices.end());
    EXPECT_EQ(kept, expected);
}

TEST(VisibleTriangles, MultipliesColumnMajorMatrices)
{
    // A translation by (1, 2, 3) after a scale by 2: the point (1, 1, 1) lands on (3, 4, 5).
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    float product[16];
    multiplyMatrices(translate, scale, product);
    const float point[4] = {1, 1, 1, 1};
    float moved[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) moved[row] += product[4 * k + row] * point[k];
    }
    EXPECT_FLOAT_EQ(moved[0], 3.0f);
    EXPECT_FLOAT_EQ(moved[1], 4.0f);
    EXPECT_FLOAT_EQ(moved[2], 5.0f);
    EXPECT_FLOAT_EQ(moved[3], 1.0f);
}
