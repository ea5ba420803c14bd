// SPDX-License-Identifier: MIT
#include "parts/radial_blur.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "draw/overlay.h"
#include "engine/demo.h"

namespace {
constexpr int largestCapture = 512;
// Layers laid over the blur in its own pass, at most; each takes a texture unit.
constexpr int largestFold = 3;

std::string number(float value) { return std::to_string(value); }

// One pass over the largest copy: each copy's texture coordinate is the largest one's scaled
// about the centre (every copy covers the whole frame). Each copy is rounded to 1/255 as the
// blending of one quad per copy rounds it, so the sum matches that picture. Only the colour
// is summed: the frame's alpha is never shown nor blended with.
// clang-format off
std::string sumProgramText(const std::vector<float>& scales, float weight)
{
    std::string text =
        "!!ARBfp1.0\n"
        "TEMP centred, coordinate, texel, sum, source, factor;\n"
        "SUB centred.xy, fragment.texcoord[0], 0.5;\n"
        "MOV sum, 0.0;\n";
    for (float scale : scales) {
        text += "MAD coordinate.xy, centred, " + number(scale) + ", 0.5;\n"
                "TEX texel, coordinate, texture[0], 2D;\n"
                "MAD texel.xyz, texel, " + number(weight * 255.0f) + ", 0.5;\n"
                "FLR texel.xyz, texel;\n"
                "ADD sum.xyz, sum, texel;\n";
    }
    return text;
}

// The sum as the copies' pass left it in a smaller buffer, magnified, back in levels of 255.
const char* const magnifyText =
    "!!ARBfp1.0\n"
    "TEMP centred, coordinate, texel, sum, source, factor;\n"
    "TEX sum, fragment.texcoord[0], texture[0], 2D;\n"
    "MAD sum.xyz, sum, 255.0, 0.5;\n"
    "FLR sum.xyz, sum;\n";

// The layers below are in sum, in levels of 255; each product a blend makes is rounded to a
// level as the frame buffer's blending rounds it.

// The interlace: black at the pattern's alpha times the layer's, so it only scales the sum.
std::string interlaceText(int unit, float alpha)
{
    const std::string u = std::to_string(unit);
    return "TEX texel, fragment.texcoord[" + u + "], texture[" + u + "], 2D;\n"
           "MUL factor.x, texel.w, " + number(alpha) + ";\n"
           "MAD factor.x, factor.x, 255.0, 0.5;\n"
           "FLR factor.x, factor.x;\n"
           "MAD factor.x, factor.x, " + number(-1.0f / 255.0f) + ", 1.0;\n"
           "MAD sum.xyz, sum, factor.x, 0.5;\n"
           "FLR sum.xyz, sum;\n";
}

// A picture blended by its own alpha.
std::string pictureText(int unit)
{
    const std::string u = std::to_string(unit);
    return "TEX texel, fragment.texcoord[" + u + "], texture[" + u + "], 2D;\n"
           "MAD source, texel, 255.0, 0.5;\n"
           "FLR source, source;\n"
           "MUL factor.x, source.w, " + number(1.0f / 255.0f) + ";\n"
           "SUB factor.y, 1.0, factor.x;\n"
           "MAD source.xyz, source, factor.x, 0.5;\n"
           "FLR source.xyz, source;\n"
           "MAD sum.xyz, sum, factor.y, 0.5;\n"
           "FLR sum.xyz, sum;\n"
           "ADD sum.xyz, sum, source;\n";
}
// clang-format on

// Blending applies a copy's opacity as an 8-bit value: a tenth becomes 26/255.
float copyWeight(int copies) { return std::round(255.0f / static_cast<float>(copies)) / 255.0f; }
}

float cRadialBlur::copySize(int copy) const
{
    if (copies < 2) return 1.0f;
    return 1.0f + static_cast<float>(copy) * spread / static_cast<float>(copies - 1);
}

void cRadialBlur::fitCapture()
{
    // The scene is drawn into a square in the picture's lower-left corner and copied from there:
    // the square must lie inside the picture on both sides, or it copies what lies outside,
    // which nothing draws. After a resize that changes it, the square is made again.
    int side = largestCapture;
    while (side > 1 && side > std::min(owner->frame.width, owner->frame.height)) side /= 2;
    if (texture.id != 0 && texture.width == side) return;
    if (texture.id != 0) glDeleteTextures(1, &texture.id);
    texture.createEmpty(side, side, 3, GL_RGB);
    texture.releasePixels();
}

void cRadialBlur::setup()
{
    fitCapture();
    if (!programTargetSupported(GL_FRAGMENT_PROGRAM_ARB)) return;
    std::vector<float> scales;
    for (int i = 0; i < copies; ++i) scales.push_back(copySize(copies - 1) / copySize(i));
    sumText = sumProgramText(scales, copyWeight(copies));
    foldsPrograms = true;
}

// Runs before any part draws, so the clear and the scene land in the captured square. The
// rest of the frame is painted over whole by the blur, so the clear leaves it alone.
void cRadialBlur::prepare()
{
    fitCapture();
    glViewport(owner->frame.x, owner->frame.y, texture.width, texture.height);
    glScissor(owner->frame.x, owner->frame.y, texture.width, texture.height);
}

const cShader* cRadialBlur::sumProgram(bool magnified, const std::vector<cLayerLook>& folds)
{
    // What tells one program from another: what it reads, each folded layer's kind, and a
    // shade's alpha.
    std::string key = magnified ? "m" : "s";
    for (const cLayerLook& fold : folds) {
        key += fold.kind == cLayerLook::cKind::shade ? "i" + number(fold.alpha) : std::string("p");
    }
    std::unique_ptr<cShader>& made = programs[key];
    if (!made) {
        std::string text = magnified ? magnifyText : sumText;
        if (!folds.empty()) {
            // The blurred frame as it would stand in the frame buffer.
            text += "MIN sum.xyz, sum, 255.0;\n";
            for (std::size_t i = 0; i < folds.size(); ++i) {
                const int unit = static_cast<int>(i) + 1;
                text +=
                    folds[i].kind == cLayerLook::cKind::shade ? interlaceText(unit, folds[i].alpha) : pictureText(unit);
            }
        }
        // clang-format off
        text += "MUL result.color.xyz, sum, " + number(1.0f / 255.0f) + ";\n"
                "MOV result.color.w, 1.0;\n"
                "END\n";
        // clang-format on
        made = std::make_unique<cShader>();
        made->compile(text.c_str(), static_cast<int>(text.size()), GL_FRAGMENT_PROGRAM_ARB);
    }
    return made->valid() ? made.get() : nullptr;
}

const cShader* cRadialBlur::programFolding(bool magnified, std::vector<cLayerLook>& folds)
{
    const cShader* program = sumProgram(magnified, folds);
    if (!program && !folds.empty()) {
        folds.clear();
        program = sumProgram(magnified, folds);
    }
    return program;
}

bool cRadialBlur::drawMagnified(std::vector<cLayerLook>& folds)
{
    const cShader* copiesSum = sumProgram(false, {});
    const cShader* magnify = copiesSum ? programFolding(true, folds) : nullptr;
    const int divisor = sumSize == cBlurSum::halfSize ? 2 : 1;
    if (!magnify || !sumLayer.begin(std::min((owner->frame.width + divisor - 1) / divisor, texture.width),
                                    std::min((owner->frame.height + divisor - 1) / divisor, texture.height))) {
        return false;
    }
    drawPass(*copiesSum, texture, copySize(copies - 1), 0.0f, 1.0f, {});
    sumLayer.end();
    // The buffer's row 0 is the frame's bottom row.
    drawPass(*magnify, sumLayer.texture, 1.0f, 1.0f, 0.0f, folds);
    return true;
}

void cRadialBlur::draw(const cFrameInput&)
{
    texture.copyFromFrameBuffer(owner->frame.x, owner->frame.y);
    owner->frame.setProjection();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    std::vector<cLayerLook> folds;
    bool drawn = false;
    if (foldsPrograms) {
        folds = owner->layersAfter(*this, largestFold);
        // The sum is opaque over the whole frame: only the depth needs clearing.
        glClear(GL_DEPTH_BUFFER_BIT);
        drawn = sumSize != cBlurSum::fullSize && drawMagnified(folds);
        if (!drawn) {
            if (const cShader* sum = programFolding(false, folds)) {
                drawPass(*sum, texture, copySize(copies - 1), 0.0f, 1.0f, folds);
                drawn = true;
            }
        }
    }
    if (drawn) {
        owner->foldLayers(folds.size());
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const cVector3 white(1.0f, 1.0f, 1.0f);
        for (int i = 0; i < copies; ++i) {
            drawScreenQuadCentered(&texture, 0.5f, 0.5f, copySize(i), copySize(i), white, copyWeight(copies),
                                   GL_SRC_ALPHA, GL_ONE);
        }
    }
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}

// Each folded layer's texture goes on the next unit, its texture coordinates carried out to
// the quad's corners from the frame's edges.
void cRadialBlur::drawPass(const cShader& program, const cTexture& source, float size, float vTop, float vBottom,
                           const std::vector<cLayerLook>& folds)
{
    const float x = 0.5f - size * 0.5f;
    const float y = 0.5f - size * 0.5f;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    beginScreenSpace();
    glDisable(GL_BLEND);
    for (std::size_t i = 0; i < folds.size(); ++i) {
        const int unit = static_cast<int>(i) + 1;
        folds[i].texture->bind(unit);
    }
    source.bind(0);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, program.id);
    // Overlay space: x right, y down, the frame from 0 to 1.
    const auto corner = [&](float cornerX, float cornerY, float u, float v) {
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, u, v);
        for (std::size_t i = 0; i < folds.size(); ++i) {
            const GLenum unit = GL_TEXTURE0_ARB + static_cast<GLenum>(i) + 1;
            if (folds[i].kind == cLayerLook::cKind::shade) {
                glMultiTexCoord2fARB(unit, cornerX, folds[i].vTop + cornerY * (folds[i].vBottom - folds[i].vTop));
            } else {
                // The copy's row 0 is the frame's bottom row.
                glMultiTexCoord2fARB(unit, cornerX, 1.0f - cornerY);
            }
        }
        glVertex3f(cornerX, cornerY, 0.0f);
    };
    glBegin(GL_QUADS);
    corner(x, y + size, 0.0f, vBottom);
    corner(x, y, 0.0f, vTop);
    corner(x + size, y, 1.0f, vTop);
    corner(x + size, y + size, 1.0f, vBottom);
    glEnd();
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    for (std::size_t i = folds.size(); i > 0; --i) {
        glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(i));
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
    endScreenSpace();
}
