// SPDX-License-Identifier: MIT
#pragma once
// The cube field: 80 x 80 cubes of random heights pulsing with the bass, in black fog, seen
// from a camera on a key-framed path.
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/part.h"
#include "math/curve.h"
#include "math/vector.h"
#include "resources/shader.h"
#include "resources/vertex_buffers.h"

class cMesh;

class cCubeField : public cPart {
public:
    int columns;
    int rows;
    std::vector<float> heights;  // base height per cube, index row * columns + column
    cCatmullCurve cameraCurve;
    cMesh* mesh = nullptr;
    // This frame's height per cube: the base plus the bass pulse.
    std::vector<float> frameHeights;

    cCubeField(int columns, int rows);
    void draw(const cFrameInput& input) override;
    void setup() override;

private:
    // Every cube placed into one vertex array, so the field is drawn in one call instead of
    // thousands. The x and y of the positions and normals never change; z follows the heights.
    std::vector<cVector3> fieldPositions;
    std::vector<cVector3> fieldNormals;
    // Per vertex: its cube's base height (u) and column (v), all the pulse program needs.
    std::vector<cTexCoord> fieldCubes;
    // This frame's triangles: the faces the cubes in view turn to the eye, in their order.
    std::vector<std::uint32_t> fieldIndices;
    cVertexBuffers fieldBuffers;
    // The cubes in view: whether wholly inside it, squared distance from the eye across the
    // plane, and the cube; in the order they are drawn.
    std::vector<std::tuple<bool, float, std::uint32_t>> drawOrder;
    // Stretches the cubes on the GPU; null on a driver without vertex programs, or with too few
    // program parameters for one per column, where the processor stretches the arrays instead.
    std::unique_ptr<cShader> pulseProgram;
    // The mesh's bounds, which the view test stretches as the cubes are stretched.
    cVector3 meshLow, meshHigh;
    // Each drawn triangle's plane in the mesh's space as the mesh winds it: unit normal and
    // its distance from the origin (w), to leave out the faces a cube turns away.
    std::vector<cVector4> trianglePlanes;
    // This frame's eye in the field's space.
    cVector3 fieldEye;
    // Winding of the closed mesh seen from outside (+1 counter-clockwise, -1 clockwise), or 0
    // when it is open and every face must be drawn.
    int orientation = 0;
    // Triangles of the mesh drawn per cube: all of them, unless the field would be too large.
    std::size_t cubeTriangles = 0;

    float gridX(int column) const;
    float gridY(int row) const;
    // Leaves the mesh out, with a message, when the field cannot repeat its vertices, and
    // cuts its triangles short when it cannot repeat them all.
    void fitMesh();
    void buildField();
    void buildPulseProgram();
    void listCubesInView();
    void listTriangles();
    void stretchField();
    void drawField();
};
