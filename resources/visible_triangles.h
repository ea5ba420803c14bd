// SPDX-License-Identifier: MIT
#pragma once
// Picks, from an indexed triangle list, the triangles that can reach the screen under a given
// view, so the driver transforms, clips and sets up only those. The list is cut into runs of
// consecutive triangles; a run is dropped only when its bounding box lies wholly beyond one
// side of the view volume, and triangles with two coincident corners (no area on any screen)
// are dropped once for all. What is kept keeps its order, so the depth test decides every
// pixel as it would for the whole list: the picture is the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/vector.h"

struct cIndexRange {
    const std::uint32_t* indices;
    std::size_t count;
};

class cVisibleTriangles {
public:
    // Takes the runs' boxes; call again whenever the positions or indices change.
    void prepare(const cVector3* positions, const std::uint32_t* indices, std::size_t triangleCount);
    // objectToClip is the projection times the model-view, column-major as the GL keeps it.
    // Returns the kept triangles' indices, three per triangle, valid until the next call.
    cIndexRange select(const float (&objectToClip)[16]);

    // Triangles per run: small enough for the boxes to be tight, large enough that the runs
    // cost little to test.
    static constexpr std::size_t runLength = 64;

private:
    struct cRun {
        std::size_t first;  // into areaIndices, a multiple of three
        std::size_t count;  // indices
        cVector3 low, high;
    };
    std::vector<std::uint32_t> areaIndices;  // the triangles with area, in their order
    std::vector<cRun> runs;
    std::vector<std::uint32_t> kept;
};
