// SPDX-License-Identifier: MIT
#pragma once
// The production's demo object: the engine plus its loading screen, a thick wavy line
// through random points that turns red as the files load.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/demo.h"
#include "math/curve.h"

class cMainDemo : public cDemo {
public:
    cCatmullCurve loadingCurve;

    // Without a seed the random source is seeded from the clock, so every start differs.
    explicit cMainDemo(std::optional<std::uint32_t> seed = std::nullopt);
    // Draws and presents the line unless the last one was presented less than a display
    // refresh ago: a frame the display would replace before showing it is left out. The
    // first and the final (1.0) call always draw, the final one leaving the GL state the
    // first demo frame starts from.
    void showProgress(float fraction) override;

private:
    // The line's samples at u = 0, 0.001, ... below 0.9, the same every call.
    std::vector<cVector3> loadingPoints;
    std::optional<std::chrono::steady_clock::time_point> lastProgressFrame;
};
