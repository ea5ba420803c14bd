// SPDX-License-Identifier: MIT
#pragma once
// Key-framed cVector3 paths over time: camera flights, opacities (keyed in y) and the
// loading line. Keys are kept in the order added; times are expected to ascend.
#include <vector>
#include "math/vector.h"

struct cCurveKey {
    float time;
    cVector3 value;
    cCurveKey(float time, const cVector3& value) : time(time), value(value) {}
};

class cCurve {
public:
    virtual ~cCurve() = default;
    virtual cVector3 getValue(float time) const = 0;
    void addKey(const cCurveKey& key) { keys.push_back(key); }
    int keyCount() const { return static_cast<int>(keys.size()); }

protected:
    virtual cVector3 interpolate(int i, int j, float param) const = 0;
    // First i with keys[i].time <= time < keys[i + 1].time; the caller has clamped both ends.
    int findSegment(float time) const;

    std::vector<cCurveKey> keys;
};

// Uniform Catmull-Rom through the keys; the end keys stand in for their missing neighbours.
class cCatmullCurve : public cCurve {
public:
    cVector3 getValue(float time) const override;

protected:
    cVector3 interpolate(int i, int j, float u) const override;
};

// Straight lines between keys; holds the first and last values outside the keyed range.
class cLinearCurve : public cCurve {
public:
    cVector3 getValue(float time) const override;

protected:
    cVector3 interpolate(int i, int j, float time) const override;
};
