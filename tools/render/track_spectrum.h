// SPDX-License-Identifier: MIT
#pragma once
// The soundtrack for offline renders: the track is decoded once, and the spectrum for a frame
// is taken from the samples at that frame's time, so no sound device or clock is involved.
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/spectrum.h"

class cTrackSpectrum : public cSoundtrack {
public:
    // Notes the file, and says in one line on standard error when it is missing. The whole
    // file is decoded to 44100 Hz stereo, as the demo plays it, when a frame first asks for
    // the spectrum: most frames never do, and start-up does not wait for it. An unreadable
    // file is said then, and reads as silence, as a missing one does.
    void init(const std::string& path) override;
    void play() override {}
    void stop() override {}
    // The track loops as in the demo.
    void getSpectrum(double milliseconds, float* buffer) override;

private:
    void decode();

    std::string path;            // empty once decoded, or when there is nothing to decode
    std::vector<float> samples;  // interleaved left/right in -1..1
    cSpectrumAnalyser analyser;
};
