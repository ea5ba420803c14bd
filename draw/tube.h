// SPDX-License-Identifier: MIT
#pragma once
// The tube both tunnels fly through: rings whose centres run once round a helix that turns
// with the phase, rebuilt on the processor every frame inside arrays made once.
#include "resources/mesh.h"

class cTexture;

// Allocates the vertex, texture-coordinate and index arrays once and hands them to the mesh;
// fewer than two rings or segments leave the mesh empty.
void buildTube(cMesh& mesh, int rings, int segments);
// Moves every vertex and texture coordinate to phase P and recomputes the normals.
void shapeTube(cMesh& mesh, int rings, int segments, float phase);
// Shapes the tube, then draws it with its texture on unit 0 (untextured when it is missing).
void drawTube(cMesh& mesh, int rings, int segments, float phase, const cTexture* texture);
