#pragma once
// The cube field: 80 x 80 cubes of random heights pulsing with the bass, in black fog, seen
// from a camera on a key-framed path.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/part.h"
#include "math/curve.h"
#include "math/vector.h"
#include "resources/vertex_buffers.h"

class cMesh;
class cSoundtrack;

class cPart03 : public cPart {
public:
    int columns;
    int rows;
    std::vector<float> heights;  // base height per cube, index row * columns + column
    cSoundtrack* music = nullptr;  // null plays as silence
    std::unique_ptr<cCatmullCurve> cameraCurve;
    cMesh* mesh = nullptr;
    // This frame's height per cube: the base plus the bass pulse.
    std::vector<float> frameHeights;

    cPart03(int columns, int rows);
    void prepare() override {}
    void draw(float time) override;
    void setup() override;

private:
    // Every cube placed and stretched into one vertex array, so the field is one draw call
    // instead of thousands; only z, the normals' z and the order change from frame to frame.
    std::vector<cVector3> fieldPositions;
    std::vector<cVector3> fieldNormals;
    std::vector<std::uint32_t> fieldIndices;
    cVertexBuffers fieldBuffers;
    // Squared distance from the eye across the plane, and the cube; sorted nearest first.
    std::vector<std::pair<float, std::uint32_t>> drawOrder;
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
    void stretchField(const cVector3& eye);
    void uploadField();
    void drawField();
};
