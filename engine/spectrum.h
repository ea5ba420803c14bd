// SPDX-License-Identifier: MIT
#pragma once
// Magnitude spectrum of the output as heard: the cube field's bass pulse reads it live, the
// offline renderer from PCM it decodes itself, so nothing here touches the audio platform.
#include <array>
#include <cmath>

#include <kissfft/kiss_fftr.h>

class cSpectrumAnalyser {
public:
    static constexpr int frameCount = 1024;
    static constexpr int binCount = frameCount / 2;
    // The track's frames per second, as mixed and as decoded.
    static constexpr int rate = 44100;

    cSpectrumAnalyser();
    ~cSpectrumAnalyser();
    cSpectrumAnalyser(const cSpectrumAnalyser&) = delete;
    cSpectrumAnalyser& operator=(const cSpectrumAnalyser&) = delete;

    // frames: frameCount interleaved left/right samples in -1..1, oldest first. Writes binCount
    // magnitudes of their Hann-windowed mono mix: a full-scale sine centred on a bin reads 0.5
    // there, a full-scale constant 1.0 in bin 0. Allocates nothing.
    void analyse(const float* frames, float* magnitudes);
    // The spectrum of the frameCount frames heard up to `milliseconds` into the track: the
    // player and the offline renderer give the same for the same time. `frameAt(n)` points
    // at frame n's left and right samples, or is null where nothing was played (silence).
    template <class cFrameAt>
    void analyseHeard(double milliseconds, const cFrameAt& frameAt, float* magnitudes)
    {
        const long long end = std::llround(milliseconds * rate / 1000.0);
        for (int i = 0; i < frameCount; ++i) {
            const float* frame = frameAt(end - frameCount + i);
            heard[2 * i] = frame ? frame[0] : 0.0f;
            heard[2 * i + 1] = frame ? frame[1] : 0.0f;
        }
        analyse(heard.data(), magnitudes);
    }

private:
    kiss_fftr_cfg fft;
    std::array<float, frameCount> window;
    std::array<float, frameCount> mono;
    std::array<kiss_fft_cpx, binCount + 1> bins;
    std::array<float, 2 * frameCount> heard;
};
