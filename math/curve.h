// SPDX-License-Identifier: MIT
#pragma once
// Key-framed cVector3 paths over time (camera flights, the loading line) and single values
// over time (speeds, opacities). Keys are kept in the order added; times are expected to
// ascend. The parts key their curves in milliseconds since their own start.
#include <cstddef>
#include <vector>

#include "math/vector.h"

struct cCurveKey {
    float time;
    cVector3 value;
    cCurveKey(float time, const cVector3& value) : time(time), value(value) {}
};

// One key of a path as constant data, for key tables.
struct cPathKey {
    float time;
    float x, y, z;
};

class cCurve {
public:
    virtual ~cCurve() = default;
    virtual cVector3 getValue(float time) const = 0;
    void addKey(const cCurveKey& key) { keys.push_back(key); }
    template <std::size_t N>
    void addKeys(const cPathKey (&table)[N])
    {
        for (const cPathKey& key : table) addKey(cCurveKey(key.time, cVector3(key.x, key.y, key.z)));
    }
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

struct cScalarKey {
    float time;
    float value;
};

// One value over time, carried in y of a path of the given kind, so it follows the same
// interpolation as the paths do.
template <class cPath>
class cScalarCurve {
public:
    void addKey(float time, float value) { path.addKey(cCurveKey(time, cVector3(0.0f, value, 0.0f))); }
    template <std::size_t N>
    void addKeys(const cScalarKey (&keys)[N])
    {
        for (const cScalarKey& key : keys) addKey(key.time, key.value);
    }
    float getValue(float time) const { return path.getValue(time).y; }
    int keyCount() const { return path.keyCount(); }

private:
    cPath path;
};

using cCatmullScalar = cScalarCurve<cCatmullCurve>;
using cLinearScalar = cScalarCurve<cLinearCurve>;
