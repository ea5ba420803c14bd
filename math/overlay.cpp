#include "math/overlay.h"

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

void drawScreenQuad(const cTexture* texture, float x, float y, float width, float height,
                    const cVector3& colour, float alpha, GLenum sourceFactor, GLenum destinationFactor)
{
    const float right = x + width;
    const float bottom = y + height;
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
    const cTexture* copy = screenSizedPicture(picture, viewport[2], viewport[3], [&] {
        drawScreenQuad(&picture, 0.0f, 0.0f, 1.0f, 1.0f, cVector3(1.0f, 1.0f, 1.0f), 1.0f, 0, 0);
    });
    if (!copy) {
        drawScreenQuad(&picture, 0.0f, 0.0f, 1.0f, 1.0f, colour, alpha, sourceFactor, destinationFactor);
        return;
    }
    // The copy's row 0 is the bottom row, the overlay's texture row 0 runs along the top.
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.0f, 1.0f, 0.0f);
    glScalef(1.0f, -1.0f, 1.0f);
    drawScreenQuad(copy, 0.0f, 0.0f, 1.0f, 1.0f, colour, alpha, sourceFactor, destinationFactor);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}
