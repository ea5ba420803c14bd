// SPDX-License-Identifier: MIT
#pragma once
// Sprite clouds drawn as camera-facing squares, each cut to the part its texture can show.
#include <vector>

#include "draw/particle_simulation.h"

// The convex polygon (counter-clockwise, in texture coordinates) outside which a sprite's
// bilinearly filtered, repeating width x height alpha map samples exactly 0, so blending by
// that alpha leaves every pixel there as it was; bounded by lines in `directions` evenly
// spaced directions (4: the bounding box, 8: an octagon). The whole square when nothing can
// be cut (alpha on the border wraps round to the far edge), empty when the map is 0 everywhere.
std::vector<cTexturePoint> spriteOutline(const std::vector<unsigned char>& alpha, int width, int height,
                                         int directions);

// A simulated cloud that draws itself at the time of each frame.
class cParticleSystem : public cParticleSimulation {
public:
    // Advances, then draws with the modelview the caller has loaded. Leaves blending on,
    // depth writes and lighting off.
    void draw(float time);

private:
    // One batch per emitter, refilled each draw; kept to spare the allocations.
    std::vector<float> positions;
    std::vector<float> textureCoordinates;
    std::vector<float> colours;
    std::vector<unsigned> indices;
};
