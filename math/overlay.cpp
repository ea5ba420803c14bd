/*
 * Draws quads over the frame in a screen space running 0 to 1 across and down, and whole-screen
 * pictures. beginScreenSpace pushes the projection and modelview matrices and switches off
 * lighting and depth testing. endScreenSpace pops both but leaves those switches, and the blend
 * and texture state drawScreenQuad set, as they are. drawScreenPicture asks screenSizedPicture for
 * a copy matched to the viewport and falls back to one stretched quad without it. With a copy,
 * each quad's texture coordinates are remapped through the texture matrix, and under alpha
 * blending only runs of tiles marked as showing something are drawn.
 */
#include "math/overlay.h"

#include <GL/glu.h>

#include "resources/screen_picture.h"
#include "resources/texture.h"

void beginScreenSpace()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Left 0, right 1, bottom 1, top 0: y = 0 is the top edge and y grows downward.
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

void drawScreenQuad(const cTexture* texture, float x, float y, float width, float height,
                    const cVector3& colour, float alpha, GLenum sourceFactor, GLenum destinationFactor)
{
    const float right = x + width;
    const float bottom = y + height;
    glColor4f(colour.x, colour.y, colour.z, alpha);
    beginScreenSpace();
    // Both factors 0 means an opaque quad; the callback in drawScreenPicture passes exactly that.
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
    // A fully transparent blended quad changes no pixel; its state is still left as promised.
    const bool invisible = alpha <= 0.0f && sourceFactor == GL_SRC_ALPHA &&
                           (destinationFactor == GL_ONE || destinationFactor == GL_ONE_MINUS_SRC_ALPHA);
    if (invisible) {
        endScreenSpace();
        return;
    }
    // Texture row 0 runs along the top edge, so pictures stored top row first show upright.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f); glVertex3f(x, bottom, 0.0f);
    glTexCoord2f(0.0f, 0.0f); glVertex3f(x, y, 0.0f);
    glTexCoord2f(1.0f, 0.0f); glVertex3f(right, y, 0.0f);
    glTexCoord2f(1.0f, 1.0f); glVertex3f(right, bottom, 0.0f);
    glEnd();
    endScreenSpace();
}

void drawScreenQuadCentered(const cTexture* texture, float centreX, float centreY, float width, float height,
                            const cVector3& colour, float alpha, GLenum sourceFactor, GLenum destinationFactor)
{
    drawScreenQuad(texture, centreX - width * 0.5f, centreY - height * 0.5f, width, height, colour, alpha,
                   sourceFactor, destinationFactor);
}

void drawScreenPicture(const cTexture& picture, const cVector3& colour, float alpha, GLenum sourceFactor,
                       GLenum destinationFactor)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The callback draws the picture white, opaque and unblended over the whole screen space.
    const cScreenPicture* copy = screenSizedPicture(picture, viewport[2], viewport[3], [&] {
        drawScreenQuad(&picture, 0.0f, 0.0f, 1.0f, 1.0f, cVector3(1.0f, 1.0f, 1.0f), 1.0f, 0, 0);
    });
    if (!copy) {
        drawScreenQuad(&picture, 0.0f, 0.0f, 1.0f, 1.0f, colour, alpha, sourceFactor, destinationFactor);
        return;
    }
    // Blending by the texel's alpha leaves the pixels under fully transparent tiles as they are.
    const bool skipTransparent = sourceFactor == GL_SRC_ALPHA &&
                                 (destinationFactor == GL_ONE || destinationFactor == GL_ONE_MINUS_SRC_ALPHA);
    const float tileWidth = static_cast<float>(cScreenPicture::tileSize) / static_cast<float>(viewport[2]);
    const float tileHeight = static_cast<float>(cScreenPicture::tileSize) / static_cast<float>(viewport[3]);
    // Texture coordinates 0..1 of each quad are moved onto the part of the copy under it; the
    // copy's row 0 is the bottom row, the overlay's top edge is y = 0.
    auto drawPart = [&](float x, float y, float width, float height) {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        // Maps the quad's corner coordinates (s, t) to (x + s·width, 1 - y - t·height); for the
        // whole screen, the top-left corner with (0, 0) reads (0, 1) of the copy.
        glTranslatef(x, 1.0f - y, 0.0f);
        glScalef(width, -height, 1.0f);
        drawScreenQuad(&copy->texture, x, y, width, height, colour, alpha, sourceFactor, destinationFactor);
    };
    if (!skipTransparent) {
        drawPart(0.0f, 0.0f, 1.0f, 1.0f);
    } else {
        // One quad per run of neighbouring tiles in a row that show something.
        for (int row = 0; row < copy->rows; ++row) {
            // With a tileHeight of 0.25, row 0 gives top 0.75, covering y 0.75 to 1, the bottom of
            // the screen.
            const float top = 1.0f - static_cast<float>(row + 1) * tileHeight;
            for (int column = 0; column < copy->columns;) {
                const auto shows = [&](int c) {
                    return copy->opaqueSomewhere[static_cast<std::size_t>(row * copy->columns + c)];
                };
                if (!shows(column)) {
                    ++column;
                    continue;
                }
                // For tiles showing no, yes, yes, no, column 1 and end 3 make one quad two tiles
                // wide; column then jumps to 3.
                int end = column;
                while (end < copy->columns && shows(end)) ++end;
                drawPart(static_cast<float>(column) * tileWidth, top, static_cast<float>(end - column) * tileWidth,
                         tileHeight);
                column = end;
            }
        }
    }
    // Resets unit 0's texture matrix, which drawPart left remapped, and returns to the modelview
    // matrix for later drawing.
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}
