/*
 * Holds three floats with component-by-component arithmetic, and grows a bounding box one point at
 * a time.
 */
#ifndef CVECTOR3_H
#define CVECTOR3_H

#include <algorithm>

// Three floats, used for the mesh's bounding box and centre.
class CVector3
{
public:
    constexpr CVector3() = default;
    constexpr CVector3(float x, float y, float z) : x(x), y(y), z(z) {}

    void fill(float value) { x = y = z = value; }
    void expandMax(const CVector3 &other)
    {
        // std::max returns its first argument when the comparison is false, so a NaN in other
        // keeps the current value; expandMin() behaves alike.
        x = std::max(x, other.x);
        y = std::max(y, other.y);
        z = std::max(z, other.z);
    }
    void expandMin(const CVector3 &other)
    {
        x = std::min(x, other.x);
        y = std::min(y, other.y);
        z = std::min(z, other.z);
    }

    // Indices other than 0 and 1 give z; there is no range check.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr CVector3 operator+(const CVector3 &o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr CVector3 operator-(const CVector3 &o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr CVector3 operator*(float s) const { return {x * s, y * s, z * s}; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

#endif
