// SPDX-License-Identifier: MIT
#pragma once
// The middle of the last `count` readings: a steady figure from readings with occasional
// outliers (a slow frame, a reading taken while a buffer was written), which an average
// would follow. Allocates nothing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

template <std::size_t count>
class cRecentMedian {
public:
    void add(double reading)
    {
        readings[next] = reading;
        next = (next + 1) % count;
        held = std::min(held + 1, count);
    }
    // Nothing before the first reading.
    std::optional<double> value() const
    {
        if (held == 0) return std::nullopt;
        std::array<double, count> sorted = readings;
        const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(held / 2);
        std::nth_element(sorted.begin(), middle, sorted.begin() + static_cast<std::ptrdiff_t>(held));
        return *middle;
    }
    void clear() { held = next = 0; }

private:
    std::array<double, count> readings{};
    std::size_t next = 0;
    std::size_t held = 0;
};
