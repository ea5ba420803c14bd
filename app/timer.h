// SPDX-License-Identifier: MIT
#pragma once
// The frame clock: whole milliseconds since reset, held as an integer base so time 0 is
// exactly the reset and the platform counter's range never matters.
#include <cstdint>

#include "engine/platform.h"

class cTimer : public cClock {
public:
    void reset() override;
    float elapsed() const override;

private:
    std::uint64_t base = 0;
};
