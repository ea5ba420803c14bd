// SPDX-License-Identifier: MIT
#include "draw/particles.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

#include "resources/texture.h"

namespace {
// The polygon's part where direction . point <= limit.
std::vector<cTexturePoint> clipped(const std::vector<cTexturePoint>& polygon, float du, float dv, float limit)
{
    std::vector<cTexturePoint> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const cTexturePoint& a = polygon[i];
        const cTexturePoint& b = polygon[(i + 1) % polygon.size()];
        const float da = du * a.u + dv * a.v - limit;
        const float db = du * b.u + dv * b.v - limit;
        if (da <= 0.0f) kept.push_back(a);
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            const float t = da / (da - db);
            kept.push_back({a.u + t * (b.u - a.u), a.v + t * (b.v - a.v)});
        }
    }
    return kept;
}

// Level 0's alpha, when the texture is filtered from that level alone; empty otherwise (its
// smaller levels would spread the alpha further).
std::vector<unsigned char> levelZeroAlpha(const cTexture& texture)
{
    texture.bind(0);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if ((filter != GL_LINEAR && filter != GL_NEAREST) || width != texture.width || height != texture.height) return {};
    std::vector<unsigned char> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return alpha;
}

// Sprites wider than this many pixels, half their width, are drawn as octagons; the
// corners it cuts cost more than its extra triangles' edges from there on.
constexpr float largeSprite = 64.0f;

const std::vector<cTexturePoint> wholeSquare = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
}

std::vector<cTexturePoint> spriteOutline(const std::vector<unsigned char>& alpha, int width, int height, int directions)
{
    if (width < 1 || height < 1 || alpha.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return wholeSquare;
    }
    // The bounding lines' directions, evenly spaced from the u axis.
    std::vector<cTexturePoint> direction;
    for (int k = 0; k < directions; ++k) {
        const double angle = 2.0 * M_PI * k / directions;
        direction.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))});
    }
    std::vector<float> reach(direction.size(), -INFINITY);
    bool any = false;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (alpha[static_cast<std::size_t>(row * width + column)] == 0) continue;
            if (row == 0 || column == 0 || row == height - 1 || column == width - 1) return wholeSquare;
            any = true;
            // A texel weighs in on samples up to one texel from its centre on each axis.
            const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
            for (std::size_t k = 0; k < direction.size(); ++k) {
                const cTexturePoint& d = direction[k];
                const float far = d.u * u + d.v * v + std::fabs(d.u) / static_cast<float>(width) +
                                  std::fabs(d.v) / static_cast<float>(height);
                reach[k] = std::max(reach[k], far);
            }
        }
    }
    if (!any) return {};
    std::vector<cTexturePoint> polygon = wholeSquare;
    for (std::size_t k = 0; k < direction.size(); ++k) {
        // A hair outwards, so rounding never cuts a sample that shows.
        polygon = clipped(polygon, direction[k].u, direction[k].v, reach[k] + 1e-4f);
    }
    return polygon;
}

void cParticleSystem::draw(float time)
{
    advance(time);

    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // The alpha gathers as the cover of every sprite so far, so a cloud drawn into a cleared
    // buffer can be laid over the frame later (cReducedLayer); the frame's own alpha is never shown.
    if (GLEW_VERSION_1_4) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(GL_FALSE);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // Half a sprite's width in pixels is its size times this, over its clip w.
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float pixelsPerUnit = std::fabs(projection[5]) * static_cast<float>(viewport[3]) * 0.5f;
    glPushMatrix();
    // Sprites are built around their eye-space centres, so they face the viewer and keep their
    // size whatever rotation or scale the camera holds.
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // A sprite's corners share one colour: flat shading gives the same pixels without
    // interpolating it.
    GLint shadeModel = GL_SMOOTH;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    glShadeModel(GL_FLAT);
    for (cParticleEmitter* emitter : emitters) {
        if (!emitter->outlineMade) {
            const std::vector<unsigned char> alpha =
                emitter->texture ? levelZeroAlpha(*emitter->texture) : std::vector<unsigned char>();
            const int width = emitter->texture ? emitter->texture->width : 0;
            const int height = emitter->texture ? emitter->texture->height : 0;
            emitter->boxOutline = spriteOutline(alpha, width, height, 4);
            emitter->octagonOutline = spriteOutline(alpha, width, height, 8);
            emitter->outlineMade = true;
        }
        if (emitter->boxOutline.size() < 3) continue;
        if (emitter->texture) {
            emitter->texture->bind(0);
        } else {
            glActiveTextureARB(GL_TEXTURE0_ARB);
            glDisable(GL_TEXTURE_2D);
        }
        // Each sprite is its outline, a fan, placed by the same affine map from texture
        // coordinates to the eye-space square as the whole square would be: the same pixels,
        // less of the square where its texture is transparent.
        positions.clear();
        textureCoordinates.clear();
        colours.clear();
        indices.clear();
        unsigned first = 0;
        for (const cParticle& particle : emitter->particles) {
            if (!particle.alive) continue;
            const cVector3& p = particle.position;
            const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
            const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
            const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
            const float s = particle.size;
            const float w = projection[3] * x + projection[7] * y + projection[11] * z + projection[15];
            const std::vector<cTexturePoint>& outline =
                w > 0.0f && s * pixelsPerUnit > largeSprite * w ? emitter->octagonOutline : emitter->boxOutline;
            for (const cTexturePoint& corner : outline) {
                positions.insert(positions.end(), {x - s + 2.0f * s * corner.u, y - s + 2.0f * s * corner.v, z});
                textureCoordinates.insert(textureCoordinates.end(), {corner.u, corner.v});
                colours.insert(colours.end(),
                               {particle.colour.x, particle.colour.y, particle.colour.z, particle.colour.w});
            }
            for (unsigned k = 1; k + 1 < outline.size(); ++k)
                indices.insert(indices.end(), {first, first + k, first + k + 1});
            first += static_cast<unsigned>(outline.size());
        }
        if (indices.empty()) continue;
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, textureCoordinates.data());
        glColorPointer(4, GL_FLOAT, 0, colours.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glShadeModel(static_cast<GLenum>(shadeModel));
    glPopMatrix();
}
