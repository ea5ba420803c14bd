// SPDX-License-Identifier: MIT
#include "parts/layer_bitmap.h"

#include "draw/overlay.h"
#include "engine/demo.h"
#include "resources/screen_picture.h"

void cLayerBitmap::setup()
{
    texture = owner->assets.findTexture(fileName);
    prepareScreenPicture(texture);
}

bool cLayerBitmap::look(const cFrameInput&, cLayerLook& result)
{
    if (!texture || srcBlend != GL_SRC_ALPHA || dstBlend != GL_ONE_MINUS_SRC_ALPHA) return false;
    const cScreenPicture* copy = screenPictureCopy(*texture);
    if (!copy) return false;
    result = {cLayerLook::cKind::picture, &copy->texture, 1.0f, 0.0f, 1.0f};
    return true;
}

// Without its picture the layer would be an opaque white screen, so it draws nothing.
void cLayerBitmap::draw(const cFrameInput&)
{
    if (!texture) return;
    drawScreenPicture(*texture, cVector3(1.0f, 1.0f, 1.0f), 1.0f, srcBlend, dstBlend);
}
