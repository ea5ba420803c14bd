// SPDX-License-Identifier: MIT
#pragma once
// Magnitude spectrum of the latest output: the cube field's bass pulse reads it live, the
// offline renderer from PCM it decodes itself, so nothing here touches the audio platform.
#include <array>

#include <kissfft/kiss_fftr.h>

class cSpectrumAnalyser {
public:
    static constexpr int frameCount = 1024;
    static constexpr int binCount = frameCount / 2;

    cSpectrumAnalyser();
    ~cSpectrumAnalyser();
    cSpectrumAnalyser(const cSpectrumAnalyser&) = delete;
    cSpectrumAnalyser& operator=(const cSpectrumAnalyser&) = delete;

    // frames: frameCount interleaved left/right samples in -1..1, oldest first. Writes binCount
    // magnitudes of their Hann-windowed mono mix: a full-scale sine centred on a bin reads 0.5
    // there, a full-scale constant 1.0 in bin 0. Allocates nothing.
    void analyse(const float* frames, float* magnitudes);

private:
    kiss_fftr_cfg fft;
    std::array<float, frameCount> window;
    std::array<float, frameCount> mono;
    std::array<kiss_fft_cpx, binCount + 1> bins;
};
