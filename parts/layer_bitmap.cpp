// SPDX-License-Identifier: MIT
#include "parts/layer_bitmap.h"

#include "draw/overlay.h"
#include "engine/demo.h"

void cLayerBitmap::setup()
{
    texture = owner->assets.findTexture(fileName);
    prepareScreenPicture(texture);
}

// Without its picture the layer would be an opaque white screen, so it draws nothing.
void cLayerBitmap::draw(const cFrameInput&)
{
    if (folded) {
        folded = false;
        return;
    }
    if (!texture) return;
    drawScreenPicture(*texture, cVector3(1.0f, 1.0f, 1.0f), 1.0f, srcBlend, dstBlend);
}
