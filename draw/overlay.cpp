// SPDX-License-Identifier: MIT
#include "draw/overlay.h"

#include <GL/glu.h>

#include "resources/screen_picture.h"
#include "resources/texture.h"

void beginScreenSpace()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, 1.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

void endScreenSpace()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

namespace {
// Blending by the source's alpha: where that alpha is 0 the pixel stays as it was.
bool blendsByAlpha(GLenum sourceFactor, GLenum destinationFactor)
{
    return sourceFactor == GL_SRC_ALPHA && (destinationFactor == GL_ONE || destinationFactor == GL_ONE_MINUS_SRC_ALPHA);
}

// Colour, screen space, blending and texture as every overlay quad is drawn; false when the
// quads could change no pixel (fully transparent and blended), the state being set all the same.
bool beginOverlay(const cTexture* texture, const cVector3& colour, float alpha, GLenum sourceFactor,
                  GLenum destinationFactor)
{
    glColor4f(colour.x, colour.y, colour.z, alpha);
    beginScreenSpace();
    if (sourceFactor == 0 && destinationFactor == 0) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sourceFactor, destinationFactor);
    }
    if (texture) {
        texture->bind(0);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    return !(alpha <= 0.0f && blendsByAlpha(sourceFactor, destinationFactor));
}

// One quad inside glBegin(GL_QUADS), texture coordinates (u0, v0) at its top-left corner and
// (u1, v1) at its bottom-right.
void emitQuad(float x, float y, float right, float bottom, float u0, float v0, float u1, float v1)
{
    glTexCoord2f(u0, v1);
    glVertex3f(x, bottom, 0.0f);
    glTexCoord2f(u0, v0);
    glVertex3f(x, y, 0.0f);
    glTexCoord2f(u1, v0);
    glVertex3f(right, y, 0.0f);
    glTexCoord2f(u1, v1);
    glVertex3f(right, bottom, 0.0f);
}
}

void drawScreenQuad(const cTexture* texture, float x, float y, float width, float height, const cVector3& colour,
                    float alpha, GLenum sourceFactor, GLenum destinationFactor)
{
    if (beginOverlay(texture, colour, alpha, sourceFactor, destinationFactor)) {
        // Texture row 0 runs along the top edge, so pictures stored top row first show upright.
        glBegin(GL_QUADS);
        emitQuad(x, y, x + width, y + height, 0.0f, 0.0f, 1.0f, 1.0f);
        glEnd();
    }
    endScreenSpace();
}

void drawScreenQuadCentered(const cTexture* texture, float centreX, float centreY, float width, float height,
                            const cVector3& colour, float alpha, GLenum sourceFactor, GLenum destinationFactor)
{
    drawScreenQuad(texture, centreX - width * 0.5f, centreY - height * 0.5f, width, height, colour, alpha, sourceFactor,
                   destinationFactor);
}

void drawFade(const cVector3& colour, float alpha)
{
    drawScreenQuadCentered(nullptr, 0.5f, 0.5f, 1.0f, 1.0f, colour, alpha, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

namespace {
// The picture's copy for the current viewport, made on first use.
const cScreenPicture* viewportCopy(const cTexture& picture, const GLint (&viewport)[4])
{
    return screenSizedPicture(picture, viewport[2], viewport[3], [&] {
        drawScreenQuad(&picture, 0.0f, 0.0f, 1.0f, 1.0f, cVector3(1.0f, 1.0f, 1.0f), 1.0f, 0, 0);
    });
}
}

const cScreenPicture* screenPictureCopy(const cTexture& picture)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return viewportCopy(picture, viewport);
}

void prepareScreenPicture(const cTexture* picture)
{
    if (!picture) return;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    viewportCopy(*picture, viewport);
}

void drawScreenPicture(const cTexture& picture, const cVector3& colour, float alpha, GLenum sourceFactor,
                       GLenum destinationFactor)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const cScreenPicture* copy = viewportCopy(picture, viewport);
    if (!copy) {
        drawScreenQuad(&picture, 0.0f, 0.0f, 1.0f, 1.0f, colour, alpha, sourceFactor, destinationFactor);
        return;
    }
    if (beginOverlay(&copy->texture, colour, alpha, sourceFactor, destinationFactor)) {
        // The copy's texel under screen point (x, y) is at (x, 1 - y): its row 0 is the bottom.
        auto emitPart = [](float x, float y, float right, float bottom) {
            emitQuad(x, y, right, bottom, x, 1.0f - y, right, 1.0f - bottom);
        };
        glBegin(GL_QUADS);
        if (!blendsByAlpha(sourceFactor, destinationFactor)) {
            emitPart(0.0f, 0.0f, 1.0f, 1.0f);
        } else {
            // Pixels under fully transparent tiles cannot change: one quad per run of tiles in a
            // row that show something.
            const float tileWidth = static_cast<float>(cScreenPicture::tileSize) / static_cast<float>(viewport[2]);
            const float tileHeight = static_cast<float>(cScreenPicture::tileSize) / static_cast<float>(viewport[3]);
            for (int row = 0; row < copy->rows; ++row) {
                const float bottom = 1.0f - static_cast<float>(row) * tileHeight;
                const auto shows = [&](int column) {
                    return copy->showsSomething[static_cast<std::size_t>(row * copy->columns + column)];
                };
                for (int column = 0; column < copy->columns;) {
                    if (!shows(column)) {
                        ++column;
                        continue;
                    }
                    int end = column;
                    while (end < copy->columns && shows(end)) ++end;
                    emitPart(static_cast<float>(column) * tileWidth, bottom - tileHeight,
                             static_cast<float>(end) * tileWidth, bottom);
                    column = end;
                }
            }
        }
        glEnd();
    }
    endScreenSpace();
}
