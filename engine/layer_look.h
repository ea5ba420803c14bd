// SPDX-License-Identifier: MIT
#pragma once
// What a layer offers to the part drawn before it, so that part can lay it over in its own pass.

class cTexture;

// How a layer looks laid over the whole frame, for a part drawn right before it that can lay
// it over in a pass of its own (the blur's sum): a black pattern darkening the frame by its
// texels' alpha times `alpha`, its rows running from vTop at the frame's top to vBottom at its
// bottom and across from 0 to 1; or a picture blended by its own alpha, row 0 at the bottom.
struct cLayerLook {
    enum class cKind { shade, picture };
    cKind kind = cKind::picture;
    const cTexture* texture = nullptr;
    float alpha = 1.0f;
    float vTop = 0.0f;
    float vBottom = 1.0f;
};
