// SPDX-License-Identifier: MIT
#include "engine/spectrum.h"

#include <cmath>

namespace {
// Undoes the sum's growth with N and the sine's split into two half-height bins.
constexpr float magnitudeScale = 2.0f / cSpectrumAnalyser::frameCount;
}

cSpectrumAnalyser::cSpectrumAnalyser() : fft(kiss_fftr_alloc(frameCount, 0, nullptr, nullptr))
{
    const double twoPi = 2.0 * std::acos(-1.0);
    for (int n = 0; n < frameCount; ++n) {
        // Periodic Hann form, divided by frameCount rather than frameCount - 1: n = 0 gives 0, n =
        // 512 gives 1, and n = 1023 stays just above 0.
        window[n] = float(0.5 * (1.0 - std::cos(twoPi * n / frameCount)));
    }
}

cSpectrumAnalyser::~cSpectrumAnalyser() { kiss_fftr_free(fft); }

void cSpectrumAnalyser::analyse(const float* frames, float* magnitudes)
{
    for (int n = 0; n < frameCount; ++n) {
        mono[n] = window[n] * 0.5f * (frames[2 * n] + frames[2 * n + 1]);
    }
    kiss_fftr(fft, mono.data(), bins.data());
    // bins holds binCount + 1 outputs of the real transform; the last, at half the rate, is not
    // written out.
    for (int k = 0; k < binCount; ++k) {
        magnitudes[k] = magnitudeScale * std::sqrt(bins[k].r * bins[k].r + bins[k].i * bins[k].i);
    }
}
