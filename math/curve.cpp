// SPDX-License-Identifier: MIT
#include "math/curve.h"

int cCurve::findSegment(float time) const
{
    const int last = static_cast<int>(keys.size()) - 1;
    for (int i = 0; i < last; ++i) {
        if (keys[i].time <= time && time < keys[i + 1].time) return i;
    }
    return -1;
}

cVector3 cCatmullCurve::getValue(float time) const
{
    if (keys.empty()) return {0.0f, 0.0f, 0.0f};
    if (time >= keys.back().time) return keys.back().value;
    // Before the first key, or at a NaN time, there is no segment: hold the first value, as
    // the linear curve does.
    const int i = findSegment(time);
    if (i < 0) return keys.front().value;
    const float u = (time - keys[i].time) / (keys[i + 1].time - keys[i].time);
    return interpolate(i, i + 1, u);
}

cVector3 cCatmullCurve::interpolate(int i, int j, float u) const
{
    const int n = static_cast<int>(keys.size());
    const cVector3 p0 = keys[i > 0 ? i - 1 : 0].value;
    const cVector3 p1 = keys[i].value;
    const cVector3 p2 = keys[j].value;
    const cVector3 p3 = keys[j < n - 1 ? j + 1 : j].value;
    const float u2 = u * u;
    const float u3 = u * u2;
    cVector3 sum = p1 * 2.0f + (p2 - p0) * u;
    sum += (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2;
    sum += (p1 * 3.0f - p2 * 3.0f + p3 - p0) * u3;
    return sum * 0.5f;
}

cVector3 cLinearCurve::getValue(float time) const
{
    if (keys.empty()) return {0.0f, 0.0f, 0.0f};
    // Written so that a NaN time fails the segment test and holds the first value too.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const int i = findSegment(time);
    // Only a NaN key time leaves no segment here.
    if (i < 0) return keys.front().value;
    return interpolate(i, i + 1, time);
}

cVector3 cLinearCurve::interpolate(int i, int j, float time) const
{
    const float d = time - keys[i].time;
    const float span = keys[j].time - keys[i].time;
    const float u = d / span;
    return keys[i].value * (1.0f - u) + keys[j].value * u;
}
