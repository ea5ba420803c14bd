// SPDX-License-Identifier: MIT
#pragma once
// The fixed-function state a part draws with. Each part declares the one it needs and the
// engine applies it before the part draws, so no part depends on what the part before it
// happened to leave behind. What only some parts use (matrices, the light and material, shade
// model) each of those parts sets in its draw.
#include <string>

#include <GL/glew.h>

#include "math/vector.h"

struct cGlState {
    bool depthTest = false;
    bool depthWrite = true;
    bool blend = false;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
    bool lighting = false;
    bool cullFace = false;
    // Black linear fog between these eye distances.
    bool fog = false;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    // GL_TEXTURE_2D on texture unit 0, the only unit the parts draw with.
    bool texturing = false;
    cVector4 colour = cVector4(1.0f, 1.0f, 1.0f, 1.0f);

    // Screen-space pictures: no depth, no light, textured and blended by their alpha.
    static cGlState overlay();
    // Particle sprites: an overlay in the scene's space that writes no depth.
    static cGlState sprites();
    // Lit, depth-tested geometry, opaque unless a scene says otherwise.
    static cGlState scene();
    // Turns blending on with the source's alpha as its weight.
    void blendByAlpha();
    // Turns the black fog on between the distances.
    void fogBetween(float start, float end);

    void apply() const;
    // The state as the GL holds it now.
    static cGlState current();
    bool operator==(const cGlState& other) const;
    bool operator!=(const cGlState& other) const { return !(*this == other); }
    // One line for messages, e.g. "depth test on, depth writes off, blend SRC_ALPHA/ONE ...".
    std::string describe() const;
};

// The scenes' one light, GL_LIGHT1, switched on with its colours and its position (in the
// space of the model-view loaded now), and the ambient light of the whole scene.
struct cSceneLight {
    const float* ambient;
    const float* diffuse;
    const float* specular;
    const float* position;
    const float* sceneAmbient;
    void apply() const;
};

// The raised GL errors, named and separated by spaces, with the flags cleared; empty when none.
std::string takeGlErrors();
