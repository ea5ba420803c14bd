// SPDX-License-Identifier: MIT
// The analysis on signals whose spectrum is known: the scale the cube field is tuned to,
// the mono mix, and what lies far from a tone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/spectrum.h"

namespace {
constexpr int frames = cSpectrumAnalyser::frameCount;
const double twoPi = 2.0 * std::acos(-1.0);

// Left and right of frame n.
using cSignal = std::function<std::pair<double, double>(int n)>;

cSignal sine(double hertz, double amplitude = 1.0)
{
    return [=](int n) {
        const double value = amplitude * std::sin(twoPi * hertz * n / 44100.0);
        return std::make_pair(value, value);
    };
}

struct cCase {
    const char* name;
    cSignal signal;
    int peakBin;  // -1: no peak, every bin reads ~0
    float peakValue;
};

std::vector<float> analyse(const cSignal& signal)
{
    std::vector<float> interleaved(2 * frames);
    for (int n = 0; n < frames; ++n) {
        const auto [left, right] = signal(n);
        interleaved[2 * n] = float(left);
        interleaved[2 * n + 1] = float(right);
    }
    cSpectrumAnalyser analyser;
    std::vector<float> magnitudes(cSpectrumAnalyser::binCount, -1.0f);
    analyser.analyse(interleaved.data(), magnitudes.data());
    return magnitudes;
}
}

TEST(Spectrum, KnownSignalsReadOnTheExpectedScale)
{
    const double bin8 = 8 * 44100.0 / frames;
    const cCase cases[] = {
        {"full-scale sine centred on bin 8", sine(bin8), 8, 0.5f},
        {"43 Hz sine", sine(43.0), 1, 0.5f},
        {"full-scale constant", [](int) { return std::make_pair(1.0, 1.0); }, 0, 1.0f},
        {"silence", [](int) { return std::make_pair(0.0, 0.0); }, -1, 0.0f},
        {"sine on the left only is halved by the mix",
         [&](int n) { return std::make_pair(std::sin(twoPi * bin8 * n / 44100.0), 0.0); }, 8, 0.25f},
        {"opposite channels cancel",
         [&](int n) {
             const double value = std::sin(twoPi * bin8 * n / 44100.0);
             return std::make_pair(value, -value);
         },
         -1, 0.0f},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> magnitudes = analyse(c.signal);
        if (c.peakBin >= 0) {
            EXPECT_NEAR(magnitudes[c.peakBin], c.peakValue, 0.01f);
        }
        // The Hann window keeps a tone within two bins of its centre.
        for (int k = 0; k < cSpectrumAnalyser::binCount; ++k) {
            if (c.peakBin < 0 || std::abs(k - c.peakBin) > 2) {
                ASSERT_NEAR(magnitudes[k], 0.0f, 1e-3f) << "bin " << k;
            }
        }
    }
}
