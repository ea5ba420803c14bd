// SPDX-License-Identifier: MIT
#pragma once
// What the mesh scenes share: the lit depth-tested frame set-up, the camera placed on its two
// curves and the textured mesh draw that tolerates missing assets.
#include "math/curve.h"

class cMesh;
class cTexture;

// Smooth shading, depth test, colour material and GL_LIGHT1 as a white directional light
// from lightDirection in the space of the model-view loaded now: under the camera the light
// stays fixed in the scene, under the identity it stays fixed to the viewer.
void setMeshLighting(const float (&lightDirection)[4]);
// Model-view identity, then the camera from the eye curve to the target curve, both read at
// the time given (the part's whole milliseconds).
void lookAlongCurves(const cCurve& eyeCurve, const cCurve& targetCurve, float time, const cVector3& up);
// The frame set-up of the two flights over "Daath.N3D": z up, a light fixed in the scene,
// no fog, opaque depth-tested drawing.
void beginMeshFlightFrame(const cCurve& eyeCurve, const cCurve& targetCurve, float time);
// Lit, unblended, depth-tested and depth-writing drawing, whatever the layers before left.
void setOpaqueDrawing();
// True when lighting can only give full white: colour material on ambient and diffuse, and
// the current colour times the scene's ambient and GL_LIGHT1's (when directional) at least one
// in every channel. Every other term adds, since no light or material here is negative.
bool lightingSaturates();
// Binds the texture on unit 0 (or turns texturing off there when it is missing, so no stale
// picture shows on the mesh) and draws the mesh; a missing mesh is skipped. A closed mesh is
// drawn with its back faces culled, an open one on both sides with two-sided lighting. Only
// what can be seen is sent, and a saturated light is not computed (same picture).
void drawTexturedMesh(const cMesh* mesh, const cTexture* texture);
