// SPDX-License-Identifier: MIT
#include "tests/support/picture_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// The sum runs over a's bytes, with b read at the same positions, so b must hold at least as many
// bytes.
double meanDifference(const cDecodedPicture& a, const cDecodedPicture& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / static_cast<double>(a.pixels.size());
}

namespace {
// A radius of 5 gives an 11-sample window.
constexpr int radius = 5;

// The 11 weights of the Gaussian window along one axis, summing to 1.
std::vector<double> windowWeights()
{
    std::vector<double> weights;
    double total = 0.0;
    for (int k = -radius; k <= radius; ++k) {
        // Gaussian weights with sigma 1.5, divided by their total below so they sum to 1.
        weights.push_back(std::exp(-(k * k) / (2.0 * 1.5 * 1.5)));
        total += weights.back();
    }
    for (double& weight : weights) weight /= total;
    return weights;
}

// The plane filtered by the window, kept only where the whole window fits.
std::vector<double> windowed(const std::vector<double>& plane, int width, int height)
{
    static const std::vector<double> weights = windowWeights();
    // The filter runs in two passes, across every row and then down, keeping only positions the
    // full window covers; a 64 × 64 plane gives 54 × 54.
    const int innerWidth = width - 2 * radius;
    const int innerHeight = height - 2 * radius;
    std::vector<double> across(static_cast<std::size_t>(innerWidth) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < innerWidth; ++column) {
            double sum = 0.0;
            for (int k = 0; k <= 2 * radius; ++k) sum += weights[k] * plane[row * width + column + k];
            across[row * innerWidth + column] = sum;
        }
    }
    std::vector<double> result(static_cast<std::size_t>(innerWidth) * static_cast<std::size_t>(innerHeight));
    for (int row = 0; row < innerHeight; ++row) {
        for (int column = 0; column < innerWidth; ++column) {
            double sum = 0.0;
            for (int k = 0; k <= 2 * radius; ++k) sum += weights[k] * across[(row + k) * innerWidth + column];
            result[row * innerWidth + column] = sum;
        }
    }
    return result;
}

double channelSimilarity(const cDecodedPicture& a, const cDecodedPicture& b, int channel)
{
    const std::size_t count = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
    std::vector<double> x(count), y(count), xx(count), yy(count), xy(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Reads one channel from the interleaved components, along with the squares and products
        // whose windowed means give the variances and the covariance.
        x[i] = a.pixels[i * a.components + channel];
        y[i] = b.pixels[i * b.components + channel];
        xx[i] = x[i] * x[i];
        yy[i] = y[i] * y[i];
        xy[i] = x[i] * y[i];
    }
    const std::vector<double> meanX = windowed(x, a.width, a.height), meanY = windowed(y, a.width, a.height);
    const std::vector<double> meanXX = windowed(xx, a.width, a.height), meanYY = windowed(yy, a.width, a.height);
    const std::vector<double> meanXY = windowed(xy, a.width, a.height);
    // The constants work out to 2.55² = 6.5025 and 7.65² = 58.5225; they keep flat, dark windows
    // from dividing by near zero.
    const double c1 = (0.01 * 255.0) * (0.01 * 255.0);
    const double c2 = (0.03 * 255.0) * (0.03 * 255.0);
    double total = 0.0;
    for (std::size_t i = 0; i < meanX.size(); ++i) {
        const double mx = meanX[i], my = meanY[i];
        // Variance and covariance come from mean of square minus square of mean, over each window.
        const double varianceX = meanXX[i] - mx * mx, varianceY = meanYY[i] - my * my;
        const double covariance = meanXY[i] - mx * my;
        total += ((2.0 * mx * my + c1) * (2.0 * covariance + c2)) /
                 ((mx * mx + my * my + c1) * (varianceX + varianceY + c2));
    }
    return total / static_cast<double>(meanX.size());
}
}  // namespace

double structuralSimilarity(const cDecodedPicture& a, const cDecodedPicture& b)
{
    // Pictures that differ in shape or format, or have 10 pixels or fewer on either side (no full
    // window fits), score 0.
    if (a.width != b.width || a.height != b.height || a.components != b.components || a.width <= 2 * radius ||
        a.height <= 2 * radius) {
        return 0.0;
    }
    // Alpha, where there is one, is not seen.
    const int colours = std::min(a.components, 3);
    double lowest = 1.0;
    // The lowest colour channel's score is kept.
    for (int channel = 0; channel < colours; ++channel) lowest = std::min(lowest, channelSimilarity(a, b, channel));
    return lowest;
}
