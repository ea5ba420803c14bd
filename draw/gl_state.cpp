// SPDX-License-Identifier: MIT
#include "draw/gl_state.h"

#include <GL/glu.h>

namespace {
// Applies each capability explicitly in both directions, so apply() sets it however the previous
// drawer left it.
void setEnabled(GLenum capability, bool enabled)
{
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Names six blend factors for describe(); any other factor prints "other", so two states differing
// only in such a factor read the same.
const char* factorName(GLenum factor)
{
    switch (factor) {
    case GL_ZERO: return "ZERO";
    case GL_ONE: return "ONE";
    case GL_SRC_ALPHA: return "SRC_ALPHA";
    case GL_ONE_MINUS_SRC_ALPHA: return "ONE_MINUS_SRC_ALPHA";
    case GL_DST_COLOR: return "DST_COLOR";
    case GL_SRC_COLOR: return "SRC_COLOR";
    default: return "other";
    }
}

std::string onOff(const char* name, bool on) { return std::string(name) + (on ? " on" : " off"); }
}

// Depth test and lighting keep their off defaults; depth writes stay on, unlike sprites().
cGlState cGlState::overlay()
{
    cGlState state;
    state.blendByAlpha();
    state.texturing = true;
    return state;
}

// Built from overlay() so the two keep in step; turning depth writes off is the only difference.
cGlState cGlState::sprites()
{
    cGlState state = overlay();
    state.depthWrite = false;
    return state;
}

// Blending stays off with the GL_ONE/GL_ZERO defaults, so fragments replace what is under them.
cGlState cGlState::scene()
{
    cGlState state;
    state.depthTest = true;
    state.lighting = true;
    state.texturing = true;
    // Meshes take their material from the current colour: white shows them as painted.
    state.colour = cVector4(1.0f, 1.0f, 1.0f, 1.0f);
    return state;
}

void cGlState::blendByAlpha()
{
    blend = true;
    blendSource = GL_SRC_ALPHA;
    blendDestination = GL_ONE_MINUS_SRC_ALPHA;
}

void cGlState::fogBetween(float start, float end)
{
    fog = true;
    fogStart = start;
    fogEnd = end;
}

// Sets the blend factors even while blending is off, so a later current() reads back the same
// factors; fog distances are written only with fog on, which is why operator== ignores them
// otherwise.
void cGlState::apply() const
{
    setEnabled(GL_DEPTH_TEST, depthTest);
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    setEnabled(GL_BLEND, blend);
    glBlendFunc(blendSource, blendDestination);
    setEnabled(GL_LIGHTING, lighting);
    setEnabled(GL_CULL_FACE, cullFace);
    setEnabled(GL_FOG, fog);
    if (fog) {
        // Fog colour and linear mode are fixed here rather than held as fields.
        constexpr GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glFogfv(GL_FOG_COLOR, black);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, fogStart);
        glFogf(GL_FOG_END, fogEnd);
    }
    // Texturing is switched on unit 0, and unit 0 is left active afterwards.
    glActiveTextureARB(GL_TEXTURE0_ARB);
    setEnabled(GL_TEXTURE_2D, texturing);
    glColor4f(colour.x, colour.y, colour.z, colour.w);
}

// Reads the GL's state back into a cGlState; with fog off, fogStart and fogEnd keep their defaults
// of 0 and 1.
cGlState cGlState::current()
{
    cGlState state;
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    GLint source = GL_ONE;
    GLint destination = GL_ZERO;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    // The active unit is saved and restored, so reading unit 0's texturing leaves the caller's
    // unit selected.
    GLint unit = GL_TEXTURE0_ARB;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    state.texturing = glIsEnabled(GL_TEXTURE_2D);
    glActiveTextureARB(static_cast<GLenum>(unit));
    state.depthTest = glIsEnabled(GL_DEPTH_TEST);
    state.depthWrite = depthWrite == GL_TRUE;
    state.blend = glIsEnabled(GL_BLEND);
    state.blendSource = static_cast<GLenum>(source);
    state.blendDestination = static_cast<GLenum>(destination);
    state.lighting = glIsEnabled(GL_LIGHTING);
    state.cullFace = glIsEnabled(GL_CULL_FACE);
    state.fog = glIsEnabled(GL_FOG);
    if (state.fog) {
        glGetFloatv(GL_FOG_START, &state.fogStart);
        glGetFloatv(GL_FOG_END, &state.fogEnd);
    }
    // Fills all four colour components from x onward in one call, relying on x, y, z and w lying
    // in that order.
    glGetFloatv(GL_CURRENT_COLOR, &state.colour.x);
    return state;
}

// Colours compare exactly, so a state read back through current() matches only when the GL returns
// the floats unchanged.
bool cGlState::operator==(const cGlState& other) const
{
    return depthTest == other.depthTest && depthWrite == other.depthWrite && blend == other.blend &&
           blendSource == other.blendSource && blendDestination == other.blendDestination &&
           lighting == other.lighting && cullFace == other.cullFace && fog == other.fog &&
           (!fog || (fogStart == other.fogStart && fogEnd == other.fogEnd)) && texturing == other.texturing &&
           colour.x == other.colour.x && colour.y == other.colour.y && colour.z == other.colour.z &&
           colour.w == other.colour.w;
}

// The fog distances are printed only while fog is on, matching what operator== compares.
std::string cGlState::describe() const
{
    return onOff("depth test", depthTest) + ", " + onOff("depth writes", depthWrite) + ", " + onOff("blend", blend) +
           " " + factorName(blendSource) + "/" + factorName(blendDestination) + ", " + onOff("lighting", lighting) +
           ", " + onOff("culling", cullFace) + ", " + onOff("fog", fog) +
           (fog ? " " + std::to_string(fogStart) + "-" + std::to_string(fogEnd) : "") + ", " +
           onOff("texturing", texturing) + ", colour " + std::to_string(colour.x) + " " + std::to_string(colour.y) +
           " " + std::to_string(colour.z) + " " + std::to_string(colour.w);
}

// Switches lighting on itself, whatever the applied cGlState says, until the next apply() turns it
// off.
void cSceneLight::apply() const
{
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
}

// glGetError hands back and clears one flag per call, so the loop runs until GL_NO_ERROR; without
// a name from gluErrorString the numeric code is used.
std::string takeGlErrors()
{
    std::string names;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (!names.empty()) names += " ";
        const GLubyte* text = gluErrorString(error);
        names += text ? reinterpret_cast<const char*>(text) : std::to_string(error);
    }
    return names;
}
