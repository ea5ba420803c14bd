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

// One pass over the largest copy: each copy's texture coordinate is the largest one's scaled
// about the centre, and it adds only where that coordinate lies on the picture, as its own
// quad would. Each copy is rounded to 1/255 as the blending of one quad per copy rounds it,
// so the sum matches that picture.
std::string sumProgramText(const std::vector<float>& scales, float weight)
{
    std::string text =
        "!!ARBfp1.0\n"
        "TEMP centred, coordinate, texel, sum;\n"
        "SUB centred, fragment.texcoord[0], 0.5;\n"
        "MOV sum, 0.0;\n";
    for (float scale : scales) {
        const std::string s = std::to_string(scale);
        text += "MAD coordinate, centred, " + s + ", 0.5;\n"
                "TEX texel, coordinate, texture[0], 2D;\n"
                "MAD texel, texel, " + std::to_string(weight * 255.0f) + ", 0.5;\n"
                "FLR texel, texel;\n"
                "ADD sum, sum, texel;\n";
    }
    text += "MUL result.color.xyz, sum, " + std::to_string(1.0f / 255.0f) + ";\n"
            "MOV result.color.w, 1.0;\n"
            "END\n";
    return text;
}

// Blending applies a copy's opacity as an 8-bit value: a tenth becomes 26/255.
float copyWeight(int copies) { return std::round(255.0f / static_cast<float>(copies)) / 255.0f; }
}

float cRadialBlur::copySize(int copy) const
{
    if (copies < 2) return 1.0f;
    return 1.0f + static_cast<float>(copy) * spread / static_cast<float>(copies - 1);
}

void cRadialBlur::setup()
{
    // The scene is drawn into a square in the picture's lower-left corner and copied from there,
    // so a picture narrower than the square would leave most of it outside: such pictures get a
    // smaller one.
    int side = largestCapture;
    while (side > 1 && side > std::max(owner->frame.width, owner->frame.height)) side /= 2;
    texture.createEmpty(side, side, 3, GL_RGB);
    texture.releasePixels();
    if (!programTargetSupported(GL_FRAGMENT_PROGRAM_ARB)) return;
    std::vector<float> scales;
    for (int i = 0; i < copies; ++i) scales.push_back(copySize(copies - 1) / copySize(i));
    const std::string text = sumProgramText(scales, copyWeight(copies));
    sumProgram = std::make_unique<cShader>();
    if (!sumProgram->compile(text.c_str(), static_cast<int>(text.size()), GL_FRAGMENT_PROGRAM_ARB)) sumProgram.reset();
}

// Runs before any part draws, so the clear and the scene land in the captured square.
void cRadialBlur::prepare() { glViewport(owner->frame.x, owner->frame.y, texture.width, texture.height); }

void cRadialBlur::draw(float)
{
    texture.copyFromFrameBuffer(owner->frame.x, owner->frame.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    owner->frame.setProjection();
    const cVector3 white(1.0f, 1.0f, 1.0f);
    if (sumProgram) {
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, sumProgram->id);
        const float size = copySize(copies - 1);
        drawScreenQuadCentered(&texture, 0.5f, 0.5f, size, size, white, 1.0f, 0, 0);
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    } else {
        for (int i = 0; i < copies; ++i) {
            drawScreenQuadCentered(&texture, 0.5f, 0.5f, copySize(i), copySize(i), white, copyWeight(copies), GL_SRC_ALPHA,
                                   GL_ONE);
        }
    }
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}
