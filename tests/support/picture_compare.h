// SPDX-License-Identifier: MIT
#pragma once
// How far two decoded pictures of the same size and format lie apart, for tests that keep a
// picture while its drawing changes.
#include "resources/png_loader.h"

// Mean absolute difference over every channel of every pixel, in levels of 255.
double meanDifference(const cDecodedPicture& a, const cDecodedPicture& b);

// Structural similarity (Wang et al. 2004: 11 x 11 Gaussian window of sigma 1.5, constants
// (0.01 * 255)^2 and (0.03 * 255)^2), averaged over the windows that fit, taken per colour
// channel; the lowest channel's, so a change in one channel is not averaged away. 1 for
// identical pictures.
double structuralSimilarity(const cDecodedPicture& a, const cDecodedPicture& b);
