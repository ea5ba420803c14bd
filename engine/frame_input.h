// SPDX-License-Identifier: MIT
#pragma once
// What every part is handed each frame: the time on the timeline, the time since the part's
// start and the soundtrack's spectrum. Parts read nothing else of the clock or the sound.
#include <array>

class cSoundtrack;

// The spectrum of one frame. It is read from the soundtrack when a part first asks, and every
// other part of the frame gets the same bins: most frames never ask, and the offline
// renderer decodes the music only when one does.
class cFrameSpectrum {
public:
    // What cSoundtrack::getSpectrum writes.
    static constexpr int binCount = 512;

    // A new frame of this soundtrack (null plays as silence), at `time` milliseconds into the
    // track: the spectrum is that of the sound heard then.
    void restart(cSoundtrack* newMusic, double time);
    const std::array<float, binCount>& bins();

private:
    cSoundtrack* music = nullptr;
    double time = 0.0;
    bool sampled = false;
    std::array<float, binCount> values{};
};

struct cFrameInput {
    // Milliseconds on the timeline, and since the start of the part it is handed to.
    float time = 0.0f;
    float partTime = 0.0f;
    cFrameSpectrum* spectrum = nullptr;

    cFrameInput(float time, float partStart, cFrameSpectrum& spectrum)
        : time(time), partTime(time - partStart), spectrum(&spectrum)
    {
    }
    // The part time cut to whole milliseconds: the camera paths were timed on a millisecond
    // clock and are read there, so a path never moves between two readings of one millisecond.
    float wholePartTime() const { return static_cast<float>(static_cast<int>(partTime)); }
};
