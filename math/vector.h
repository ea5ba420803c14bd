// SPDX-License-Identifier: MIT
#pragma once
// Three- and four-float value types laid out exactly as OpenGL's float arrays (no padding),
// so arrays of them go straight to glVertexPointer, glNormalPointer and glColor4fv.
#include <cmath>

class cVector3 {
public:
    float x, y, z;

    cVector3() = default;
    cVector3(float x, float y, float z) : x(x), y(y), z(z) {}

    cVector3& clear()
    {
        x = y = z = 0.0f;
        return *this;
    }
    cVector3& set(float nx, float ny, float nz)
    {
        x = nx;
        y = ny;
        z = nz;
        return *this;
    }

    cVector3 operator+(const cVector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    cVector3 operator-(const cVector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    cVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    cVector3 operator+=(const cVector3& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }

    // Right-handed this x b; the mesh normals depend on this operand order.
    cVector3 cross(const cVector3& b) const { return {b.z * y - b.y * z, z * b.x - x * b.z, b.y * x - b.x * y}; }

    // A zero-length vector stays as it is and (0, 0, 0) is returned, so no division by zero.
    cVector3 normalize()
    {
        const float sum = x * x + y * y + z * z;
        const float length = std::sqrt(sum);
        if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
        x /= length;
        y /= length;
        z /= length;
        return *this;
    }
};

class cVector4 {
public:
    float x, y, z, w;

    cVector4() = default;
    cVector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    cVector4& clear()
    {
        x = y = z = w = 0.0f;
        return *this;
    }
    cVector4& set(float nx, float ny, float nz, float nw)
    {
        x = nx;
        y = ny;
        z = nz;
        w = nw;
        return *this;
    }

    cVector4 operator-(const cVector4& b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
    cVector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // The scalar reaches alpha too: colour offsets shift all four channels alike.
    cVector4 operator+(float s) const { return {x + s, y + s, z + s, w + s}; }
    cVector4 operator-(float s) const { return {x - s, y - s, z - s, w - s}; }
    cVector4 operator+=(const cVector4& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        w += b.w;
        return *this;
    }
};

static_assert(sizeof(cVector3) == 3 * sizeof(float), "cVector3 must stay packed for OpenGL arrays");
static_assert(sizeof(cVector4) == 4 * sizeof(float), "cVector4 must stay packed for OpenGL arrays");
