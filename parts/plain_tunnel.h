// SPDX-License-Identifier: MIT
#pragma once
// The plain tube flight under the labyrinth layer: constant speed, no light of its own.
#include "engine/part.h"
#include "resources/mesh.h"

class cTexture;

class cPlainTunnel : public cPart {
public:
    cTexture* texture = nullptr;
    cMesh mesh;
    int rings;
    int segments;

    cPlainTunnel(int rings, int segments);
    void draw(const cFrameInput& input) override;
    void setup() override;
};
