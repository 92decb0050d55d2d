#include "../models.h"
#include "../sdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace sdf;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGlobeZ = 83.0;
constexpr double kGlobeRadius = 38.0;
constexpr double kFeetZ = kGlobeZ + kGlobeRadius - 1.5;
constexpr double kBaseRounding = 0.8;

// Foot (z < 17.5) and the drum of the textured band (17.5 < z < 43) with a
// gold cap carrying the globe, as an (r, z) outline inset by kBaseRounding.
const std::vector<std::array<double, 2>> &baseOutline()
{
    static const std::vector<std::array<double, 2>> outline{
        {0.0, 0.8},   {58.6, 0.8},  {59.4, 2.4},  {59.4, 14.6}, {57.6, 16.2}, {63.2, 17.0},
        {63.2, 43.0}, {57.0, 43.8}, {52.0, 45.5}, {46.0, 47.5}, {0.0, 47.5}};
    return outline;
}

// Globe with raised meridians and parallels.
double globe(const Vec3 &p)
{
    const Vec3 q = p - Vec3{0.0, 0.0, kGlobeZ};
    const double r = length(q);
    double d = r - kGlobeRadius;
    if (std::abs(d) > 3.0)
        return d;
    const double shell = std::abs(r - kGlobeRadius) - 1.0;
    double lines = 1e9;
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 4.0;
        lines = std::min(lines, std::abs(q.x * std::sin(a) - q.y * std::cos(a)) - 0.55);
    }
    for (double z : {-19.0, 0.0, 19.0})
        lines = std::min(lines, std::abs(q.z - z) - 0.55);
    return smoothUnion(d, smoothIntersection(shell, lines, 0.5), 0.6);
}

// One wing in its own frame: u along the wing, v across it, w through it.
double wing(const Vec3 &q)
{
    // Curve the blade backwards as it rises.
    const double w = q.z - 0.004 * q.x * q.x;
    double blade = roundCone(Vec3{q.x, q.y, 0.0}, {0.0, 0.0, 0.0}, {32.0, 6.0, 0.0}, 7.0, 12.0);
    blade = std::min(blade, roundCone(Vec3{q.x, q.y, 0.0}, {32.0, 6.0, 0.0}, {78.0, -3.0, 0.0}, 12.0, 1.2));
    // Feather tips: a scalloped trailing edge.
    const double scallop = 1.2 * std::abs(std::sin(q.x * 0.35));
    const double thickness = std::max(0.9, 2.2 - 0.015 * q.x);
    return extrude(blade + (q.y > 6.0 ? scallop : 0.0), w, thickness) - 0.5;
}

struct EmmyParts
{
    Mat3 lean;
    std::array<Frame, 2> wings;
    std::array<Mat3, 3> orbits;
    Vec3 atom;

    EmmyParts()
    {
        lean = rotationX(0.2);
        for (int s = 0; s < 2; ++s) {
            const double side = s == 0 ? -1.0 : 1.0;
            const Vec3 u = normalized(Vec3{side * 0.32, 0.42, 1.0});
            const Vec3 w = normalized(cross(u, Vec3{0.0, 1.0, -0.3}));
            const Vec3 v = cross(w, u);
            wings[s] = Frame{{side * 4.0, 7.5, 208.0}, fromAxes(u, v, w)};
        }
        atom = {0.0, -41.0, 262.0};
        for (int k = 0; k < 3; ++k)
            orbits[k] = rotationY(k * kPi / 3.0) * rotationX(kPi / 2.0 + 0.45);
    }
};

const EmmyParts &parts()
{
    static const EmmyParts instance;
    return instance;
}

// The winged woman in an upright frame, feet at kFeetZ; the caller leans it.
double figure(const Vec3 &p)
{
    const EmmyParts &e = parts();
    double d = 1e9;
    for (double side : {-1.0, 1.0}) {
        d = std::min(d, roundCone(p, {side * 2.6, 0.0, kFeetZ + 1.0}, {side * 3.6, 0.5, kFeetZ + 33.0}, 2.6, 4.0));
        d = smoothUnion(d, roundCone(p, {side * 3.6, 0.5, kFeetZ + 33.0}, {side * 5.8, 0.5, kFeetZ + 57.0}, 4.0, 7.0), 3.0);
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 2.6, -3.0, kFeetZ + 1.0}, {2.4, 5.5, 2.2}), 2.0);
    }
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 1.0, 177.0}, {11.5, 8.0, 10.0}), 4.0);
    d = smoothUnion(d, roundCone(p, {0.0, 1.0, 180.0}, {0.0, 0.5, 198.0}, 8.5, 7.5), 5.0);
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.5, 203.0}, {10.5, 7.0, 10.0}), 5.0);
    for (double side : {-1.0, 1.0})
        d = smoothUnion(d, sphere(p - Vec3{side * 4.5, -5.0, 201.0}, 3.8), 2.0);
    d = smoothUnion(d, segment(p, {-9.0, 1.0, 211.0}, {9.0, 1.0, 211.0}, 4.0), 4.0);
    // Neck, head with a knot of hair, face up towards the atom.
    d = smoothUnion(d, roundCone(p, {0.0, 1.0, 211.0}, {0.0, 0.0, 220.0}, 3.6, 3.0), 2.5);
    d = smoothUnion(d, ellipsoid(rotationX(0.35) * (p - Vec3{0.0, -0.5, 226.0}), {5.2, 6.2, 7.2}), 2.0);
    d = smoothUnion(d, sphere(p - Vec3{0.0, 4.5, 229.0}, 3.8), 2.0);
    // Arms raised, hands on the atom.
    for (double side : {-1.0, 1.0}) {
        const Vec3 shoulder{side * 9.5, 1.0, 211.0};
        const Vec3 elbow{side * 14.0, -12.0, 231.0};
        const Vec3 wrist{side * 6.5, -30.0, 248.0};
        d = smoothUnion(d, roundCone(p, shoulder, elbow, 3.2, 2.4), 2.5);
        d = smoothUnion(d, roundCone(p, elbow, wrist, 2.4, 1.8), 1.5);
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 5.5, -33.0, 251.0}, {1.6, 3.0, 3.6}), 1.0);
    }
    // Wings from the shoulder blades.
    for (int s = 0; s < 2; ++s)
        d = smoothUnion(d, wing(e.wings[s].toLocal(p)), 3.0);

    // The atom: a nucleus ringed by three elliptical orbits.
    const Vec3 a = p - e.atom;
    if (length(a) < 36.0) {
        double atom = sphere(a, 6.0);
        for (const Mat3 &r : e.orbits)
            atom = std::min(atom, ellipseTube(r.transposed() * a, 9.5, 27.0, 1.5));
        d = std::min(d, atom);
    } else {
        d = std::min(d, length(a) - 30.0);
    }
    return d;
}

double emmyField(const Vec3 &p)
{
    const double bound = boxDistance(p, {-66.0, -74.0, -1.0}, {66.0, 66.0, 281.0});
    if (bound > 2.0)
        return bound;
    const double base = revolved(baseOutline(), p) - kBaseRounding;
    if (p.z < 38.0)
        return base;
    double d = smoothUnion(base, globe(p), 4.0);
    if (p.z > kFeetZ - 6.0) {
        const Vec3 pivot{0.0, 0.0, kFeetZ};
        const Vec3 q = parts().lean.transposed() * (p - pivot) + pivot;
        d = smoothUnion(d, figure(q), 2.5);
    }
    return d;
}

} // namespace

namespace models {

meshkit::Mesh emmy()
{
    return meshkit::meshSdf(emmyField, {{-66.0, -74.0, -1.0}, {66.0, 66.0, 281.0}}, 0.5);
}

} // namespace models
