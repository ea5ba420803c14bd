// SPDX-License-Identifier: MIT
// Vectors, the random source and the two curve kinds against small tables of known values.
#include <gtest/gtest.h>

#include <limits>

#include "math/curve.h"
#include "math/random.h"
#include "math/vector.h"

namespace {
// Each component may miss by 1e-5, to absorb float rounding in normalizing and interpolating.
void expectNear(const cVector3& actual, const cVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
}

TEST(Vector, NormalizeScalesInPlaceAndLeavesZeroAlone)
{
    cVector3 v(3.0f, 0.0f, 4.0f);
    // (3, 0, 4) has length 5, so it scales to (0.6, 0, 0.8). The returned value and the vector
    // itself both hold the result.
    expectNear(v.normalize(), {0.6f, 0.0f, 0.8f});
    expectNear(v, {0.6f, 0.0f, 0.8f});

    cVector3 zero(0.0f, 0.0f, 0.0f);
    // A zero-length vector stays at zero instead of being divided by its zero length.
    expectNear(zero.normalize(), {0.0f, 0.0f, 0.0f});
    expectNear(zero, {0.0f, 0.0f, 0.0f});
}

TEST(Vector, CrossProductIsRightHanded)
{
    expectNear(cVector3(1, 0, 0).cross({0, 1, 0}), {0, 0, 1});
    expectNear(cVector3(0, 1, 0).cross({1, 0, 0}), {0, 0, -1});
    // Component by component: 3·7 − 4·6 = −3, 4·5 − 2·7 = 6, 2·6 − 3·5 = −3.
    expectNear(cVector3(2, 3, 4).cross({5, 6, 7}), {-3, 6, -3});
}

TEST(Vector, OperatorsChangeOnlyTheirTarget)
{
    cVector3 a(1, 2, 3);
    const cVector3 b(4, 5, 6);
    expectNear(a + b, {5, 7, 9});
    expectNear(a - b, {-3, -3, -3});
    expectNear(a * 2.0f, {2, 4, 6});
    // +, − and * return new vectors, so a keeps (1, 2, 3) until += changes it.
    expectNear(a, {1, 2, 3});
    expectNear(a += b, {5, 7, 9});
    expectNear(a, {5, 7, 9});

    // The scalar reaches alpha and nothing clamps.
    const cVector4 colour = cVector4(1.0f, 0.0f, 0.0f, 0.7f) + 0.1f;
    EXPECT_FLOAT_EQ(colour.x, 1.1f);
    EXPECT_FLOAT_EQ(colour.y, 0.1f);
    EXPECT_FLOAT_EQ(colour.z, 0.1f);
    EXPECT_FLOAT_EQ(colour.w, 0.8f);
}

TEST(Random, MatchesTheClassicGeneratorAndItsRange)
{
    randomSeed(1);
    // Fixed first values for seed 1, so any change to the generator's recurrence shows at once.
    EXPECT_EQ(randomNext(), 41);
    EXPECT_EQ(randomNext(), 18467);
    EXPECT_EQ(randomNext(), 6334);

    randomSeed(12345);
    int lowest = randomMax;
    int highest = 0;
    // 200000 draws from seed 12345 must reach both ends. Starting lowest at randomMax and highest
    // at 0 lets the first draw set both.
    for (int i = 0; i < 200000; ++i) {
        const int r = randomNext();
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, randomMax);
}

TEST(LinearCurve, InterpolatesAndHoldsBothEnds)
{
    cLinearCurve curve;
    // Two keys at times 0 and 10. Time 5 is halfway, giving (5, 10, 15); times outside 0..10 hold
    // the nearer key.
    curve.addKey({0.0f, {0, 0, 0}});
    curve.addKey({10.0f, {10, 20, 30}});
    const struct {
        float time;
        cVector3 expected;
    } cases[] = {
        {5.0f, {5, 10, 15}},
        {-1.0f, {0, 0, 0}},
        {10.0f, {10, 20, 30}},
        {11.0f, {10, 20, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        expectNear(curve.getValue(c.time), c.expected);
    }
}

TEST(CatmullCurve, PassesThroughKeysWithEndNeighboursRepeated)
{
    cCatmullCurve curve;
    // Keys at times 0 to 3 with x equal to the time. In the middle segment the neighbours are 0,
    // 1, 2, 3, which are evenly spaced, so 1.5 gives 1.5.
    for (int i = 0; i < 4; ++i) curve.addKey({float(i), {float(i), 0, 0}});
    const struct {
        float time;
        cVector3 expected;
    } cases[] = {
        {1.5f, {1.5f, 0, 0}},
        {0.5f, {0.4375f, 0, 0}},
        {3.0f, {3, 0, 0}},
        {7.0f, {3, 0, 0}},
        {1.0f, {1, 0, 0}},
        // Before the first key the first value holds.
        {-5.0f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        expectNear(curve.getValue(c.time), c.expected);
    }

    cCatmullCurve twoKeys;
    twoKeys.addKey({0.0f, {0, 0, 0}});
    twoKeys.addKey({1.0f, {1, 1, 1}});
    // With two keys both ends repeat, giving points 0, 0, 1, 1, and t = 0.5 gives 0.5 · (0.5 +
    // 0.75 − 0.25) = 0.5.
    expectNear(twoKeys.getValue(0.5f), {0.5f, 0.5f, 0.5f});
}

// A time computed from a broken clock or a zero span must still land on a key: NaN and
// minus infinity hold the first value, plus infinity the last, for both kinds.
TEST(Curves, NanAndInfiniteTimesHoldAnEndKey)
{
    cLinearCurve linear;
    cCatmullCurve catmull;
    // Both kinds derive from cCurve, so the same three keys go to each through the base pointer.
    for (cCurve* curve : {static_cast<cCurve*>(&linear), static_cast<cCurve*>(&catmull)}) {
        curve->addKey({0.0f, {1, 2, 3}});
        curve->addKey({10.0f, {4, 5, 6}});
        curve->addKey({20.0f, {7, 8, 9}});
    }
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float time;
        cVector3 expected;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), {1, 2, 3}},
        {-infinity, {1, 2, 3}},
        {infinity, {7, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        expectNear(linear.getValue(c.time), c.expected);
        expectNear(catmull.getValue(c.time), c.expected);
    }
}

TEST(Curves, SingleKeysRepeatedTimesAndEmptyCurves)
{
    cLinearCurve linear;
    linear.addKey({5.0f, {1, 2, 3}});
    cCatmullCurve catmull;
    catmull.addKey({5.0f, {1, 2, 3}});
    // A single key holds before, at and after its own time.
    for (float t : {0.0f, 5.0f, 9.0f}) {
        expectNear(linear.getValue(t), {1, 2, 3});
        expectNear(catmull.getValue(t), {1, 2, 3});
    }

    // At a repeated time the segment starting at the second key is used; no division by zero.
    cLinearCurve steps;
    steps.addKey({0.0f, {0, 0, 0}});
    steps.addKey({1.0f, {1, 0, 0}});
    steps.addKey({1.0f, {5, 0, 0}});
    steps.addKey({2.0f, {6, 0, 0}});
    // At time 1 the second key's value 5 applies. At 1.5 the segment from 5 to 6 is halfway,
    // giving 5.5.
    expectNear(steps.getValue(1.0f), {5, 0, 0});
    expectNear(steps.getValue(1.5f), {5.5f, 0, 0});

    // An empty curve of either kind yields the zero vector.
    expectNear(cCatmullCurve().getValue(1.0f), {0, 0, 0});
    expectNear(cLinearCurve().getValue(1.0f), {0, 0, 0});
}
