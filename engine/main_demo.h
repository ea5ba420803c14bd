#pragma once
// The production's demo object: the engine plus its loading screen, a thick wavy line
// through random points that turns red as the files load.
#include <cstdint>
#include <optional>

#include "engine/demo.h"
#include "math/curve.h"

class cMainDemo : public cDemo {
public:
    cCatmullCurve loadingCurve;

    // Without a seed the random source is seeded from the clock, so every start differs.
    explicit cMainDemo(std::optional<std::uint32_t> seed = std::nullopt);
    void showProgress(float fraction) override;
};
