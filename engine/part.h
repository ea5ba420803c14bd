#pragma once
// A part is one row of the timeline: a scene or effect with an interval [start, end) in
// demo milliseconds and a layer. The demo fills in the interval, layer and owner.
class cDemo;

class cPart {
public:
    float start = 0.0f;
    float end = 0.0f;
    int layer = 0;
    cDemo* owner = nullptr;

    // Every frame, for every active part, before any of them draws (viewport tricks).
    virtual void prepare() = 0;
    // Every frame, in layer order; time is absolute demo time in milliseconds.
    virtual void draw(float time) = 0;
    // Once, after all assets are loaded, in registration order.
    virtual void setup() = 0;

protected:
    ~cPart() = default;
};
