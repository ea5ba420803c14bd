#pragma once
// The frame clock: whole milliseconds since reset, held as an integer base so time 0 is
// exactly the reset and the platform counter's range never matters.
#include <cstdint>

class cTimer {
public:
    void reset();
    float elapsed() const;

private:
    std::uint64_t base = 0;
};
