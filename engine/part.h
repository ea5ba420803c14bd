// SPDX-License-Identifier: MIT
#pragma once
// A part is one row of the timeline: a scene or effect with an interval [start, end) in
// demo milliseconds and a layer. The demo fills in the interval, layer and owner. A part
// writes only what it does: setting up and preparing do nothing unless it says otherwise.
#include <string>

#include "draw/gl_state.h"
#include "engine/frame_input.h"
#include "engine/layer_look.h"

class cDemo;
class cPart {
public:
    float start = 0.0f;
    float end = 0.0f;
    int layer = 0;
    cDemo* owner = nullptr;
    // What the part draws with; the demo applies it just before every draw.
    cGlState glState;

    virtual ~cPart() = default;
    // Once, after all assets are loaded, in registration order.
    virtual void setup() {}
    // Every frame, for every active part, before any of them draws (viewport tricks).
    virtual void prepare() {}
    // Every frame, in layer order.
    virtual void draw(const cFrameInput& input) = 0;
    // A layer that can be laid over by the part drawn before it says how it looks this frame
    // and returns true (see cDemo::layersAfter); most parts cannot.
    virtual bool look(const cFrameInput&, cLayerLook&) { return false; }
    // After the player's rehearsal, before the show: forgets whatever drawing has moved on
    // (a particle cloud), so the show starts as if the part had never been drawn.
    virtual void rewind() {}

protected:
    explicit cPart(const cGlState& glState = cGlState::overlay()) : glState(glState) {}
};

// The part's class name as written in the code ("cCubeField"), for reports and measurements.
std::string partName(const cPart& part);
