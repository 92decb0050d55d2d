#ifndef SDF_H
#define SDF_H

#include "meshkit.h"

#include <array>
#include <cmath>
#include <vector>

// Signed distance primitives and operators for the organic award models:
// negative inside, positive outside, in model units. Every primitive is
// exact or a lower bound of the true distance, so narrow-band samplers may
// skip space by it.
namespace sdf {

using meshkit::Vec3;

inline Vec3 vec(double x, double y, double z) { return Vec3{x, y, z}; }
inline Vec3 operator+(const Vec3 &a, const Vec3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3 &a, const Vec3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(const Vec3 &a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(double s, const Vec3 &a) { return a * s; }
inline double dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double length(const Vec3 &a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(const Vec3 &a) { return a * (1.0 / length(a)); }
inline Vec3 cross(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Rotation matrix, row major.
struct Mat3
{
    std::array<std::array<double, 3>, 3> m{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};

    Vec3 operator*(const Vec3 &v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Mat3 operator*(const Mat3 &o) const;
    Mat3 transposed() const;
};

Mat3 rotationX(double radians);
Mat3 rotationY(double radians);
Mat3 rotationZ(double radians);
// Rotation whose columns are the given right-handed orthonormal axes.
Mat3 fromAxes(const Vec3 &u, const Vec3 &v, const Vec3 &w);

// A placed local coordinate system; primitives are evaluated at toLocal(p).
struct Frame
{
    Vec3 origin;
    Mat3 rotation;

    Vec3 toLocal(const Vec3 &p) const { return rotation.transposed() * (p - origin); }
};

// Primitives.
double sphere(const Vec3 &p, double radius);
// Capsule around the segment a-b.
double segment(const Vec3 &p, const Vec3 &a, const Vec3 &b, double radius);
// Capsule whose radius runs linearly from ra at a to rb at b.
double roundCone(const Vec3 &p, const Vec3 &a, const Vec3 &b, double ra, double rb);
// Box of the given half extents centred at the origin, edges rounded by radius.
double roundBox(const Vec3 &p, const Vec3 &halfExtent, double radius);
// Ring about the z axis through the origin.
double torus(const Vec3 &p, double majorRadius, double minorRadius);
// Bound of the distance to an axis-aligned ellipsoid centred at the origin.
double ellipsoid(const Vec3 &p, const Vec3 &radii);
// Tube around the ellipse x²/a² + y²/b² = 1 in the z = 0 plane.
double ellipseTube(const Vec3 &p, double a, double b, double radius);
// Unsigned distance from (x, y) to the ellipse x²/a² + y²/b² = 1.
double ellipseDistance(double x, double y, double a, double b);
// Signed distance from (x, y) to the filled ellipse x²/a² + y²/b² <= 1.
double filledEllipse(double x, double y, double a, double b);
// Signed 2D distance to the rectangle of half extents (hx, hy) centred at
// the origin, corners rounded by r.
double roundRect(double x, double y, double hx, double hy, double r);
// Signed 2D distance to a closed polygon (any orientation).
double polygon(const std::vector<std::array<double, 2>> &points, double x, double y);
// Solid of revolution about z from a closed (r, z) outline.
double revolved(const std::vector<std::array<double, 2>> &outline, const Vec3 &p);
// Slab of a 2D distance d2 extruded over |w| <= halfThickness.
double extrude(double d2, double w, double halfThickness);
// Distance to an axis-aligned box [lo, hi]; 0 inside. A cheap bound for early-outs.
double boxDistance(const Vec3 &p, const Vec3 &lo, const Vec3 &hi);

// Operators; k is the blend width in model units.
double smoothUnion(double a, double b, double k);
// a with b carved away.
double smoothSubtraction(double a, double b, double k);
double smoothIntersection(double a, double b, double k);
// Turns p about the z axis by rate * z radians (a twist of the space).
Vec3 twistZ(const Vec3 &p, double rate);

} // namespace sdf

#endif
