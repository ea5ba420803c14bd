#pragma once
// The cube field: 80 x 80 cubes of random heights pulsing with the bass, in black fog, seen
// from a camera on a key-framed path.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/part.h"
#include "math/curve.h"
#include "math/vector.h"

class cMesh;
class cMusic;

class cPart03 : public cPart {
public:
    int columns;
    int rows;
    std::vector<float> heights;  // base height per cube, index row * columns + column
    cMusic* music = nullptr;  // null plays as silence
    std::unique_ptr<cCatmullCurve> cameraCurve;
    cMesh* mesh = nullptr;
    // This frame's height per cube, base plus the bass pulse.
    std::vector<float> frameHeights;

    cPart03(int columns, int rows) : columns(columns), rows(rows) {}
    void prepare() override {}
    void draw(float time) override;
    void setup() override;

private:
    // Every cube placed and stretched into one vertex array, so the field is one draw call
    // instead of thousands; only z and the normals' z change from frame to frame.
    std::vector<cVector3> fieldPositions;
    std::vector<cVector3> fieldNormals;
    std::vector<std::uint32_t> fieldIndices;
    void buildField();
    void stretchField();
    void drawField() const;
};
