// SPDX-License-Identifier: MIT
#pragma once
// Flat rectangles in normalised screen space (x right, y down, the window is 0..1 both ways):
// fades, flashes, bitmap layers, captions and the blur's copies all end here.
#include <GL/glew.h>

#include "math/vector.h"

class cTexture;
struct cScreenPicture;

// Switches to overlay space (orthographic 0..1, y down, identity model-view; both matrices
// pushed) with lighting and depth testing off; endScreenSpace pops both, leaving model-view.
void beginScreenSpace();
void endScreenSpace();

// Factors (0, 0) mean no blending. Both matrices are restored; other state is left as set.
void drawScreenQuad(const cTexture* texture, float x, float y, float width, float height, const cVector3& colour,
                    float alpha, GLenum sourceFactor, GLenum destinationFactor);
void drawScreenQuadCentered(const cTexture* texture, float centreX, float centreY, float width, float height,
                            const cVector3& colour, float alpha, GLenum sourceFactor, GLenum destinationFactor);
// The whole frame in one colour at the opacity, blended by it: fades, covers and flashes.
void drawFade(const cVector3& colour, float alpha);
// A still picture stretched over the whole viewport, as drawScreenQuad would draw it, but
// filtered only once per viewport size (see resources/screen_picture.h).
void drawScreenPicture(const cTexture& picture, const cVector3& colour, float alpha, GLenum sourceFactor,
                       GLenum destinationFactor);
// The picture's copy for the current viewport (made on first use), as drawScreenPicture draws
// it; null without framebuffer objects.
const cScreenPicture* screenPictureCopy(const cTexture& picture);
// Makes the picture's copy for the current viewport now, at setup, so the first frame that
// shows it is not slower than the others; a missing picture (null) is skipped.
void prepareScreenPicture(const cTexture* picture);
