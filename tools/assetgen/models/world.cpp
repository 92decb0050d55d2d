#include "../models.h"
#include "../sdf.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace sdf;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGlobeZ = 207.0;
constexpr double kGlobeRadius = 40.0;
constexpr double kFootTop = 41.0;
// The figures turn by a third of a circle on their way up.
constexpr double kTwist = 2.0 * kPi / 3.0 / 160.0;

// The foot's outline in (r, z), inset by kFootRounding: a chamfered bottom,
// a broad ring for the lower band (6 < z < 14), a hollow gold moulding and a
// narrower ring for the upper band (33 < z < 38).
const std::vector<std::array<double, 2>> &footOutline()
{
    static const std::vector<std::array<double, 2>> outline{
        {0.0, 1.7},   {44.5, 1.7},  {45.5, 3.0},  {45.5, 4.3},  {44.0, 5.0},  {47.6, 5.8},
        {47.6, 14.2}, {44.0, 15.0}, {43.2, 16.2}, {42.0, 21.0}, {39.6, 27.0}, {38.2, 31.0},
        {37.0, 32.0}, {39.6, 32.9}, {39.6, 38.1}, {36.0, 39.0}, {33.0, 40.0}, {28.0, kFootTop},
        {0.0, kFootTop}};
    return outline;
}
constexpr double kFootRounding = 1.0;

// One figure in its own untwisted frame: x points away from the axis, the
// figure faces +x, z is up. Robe-like legs, torso, head, and both arms raised
// to the globe.
double figure(const Vec3 &p)
{
    double d = roundCone(p, {11.0, 0.0, 36.0}, {10.0, 0.0, 96.0}, 12.0, 7.5);
    d = smoothUnion(d, roundCone(p, {10.0, 0.0, 96.0}, {19.0, 0.0, 146.0}, 7.5, 10.5), 10.0);
    d = smoothUnion(d, ellipsoid(p - Vec3{20.0, 0.0, 143.0}, {8.5, 13.0, 15.0}), 8.0);
    // Neck and head, the face turned up and out.
    d = smoothUnion(d, roundCone(p, {22.0, 0.0, 155.0}, {27.0, 0.0, 166.0}, 4.5, 4.0), 4.0);
    d = smoothUnion(d, ellipsoid(p - Vec3{29.5, 0.0, 173.0}, {8.0, 7.0, 9.0}), 3.0);
    for (double side : {-1.0, 1.0}) {
        const Vec3 shoulder{21.0, side * 11.0, 156.0};
        const Vec3 elbow{33.0, side * 17.0, 178.0};
        const Vec3 hand{36.0, side * 17.0, 196.0};
        d = smoothUnion(d, roundCone(p, shoulder, elbow, 5.2, 3.8), 4.0);
        d = smoothUnion(d, roundCone(p, elbow, hand, 3.8, 3.4), 2.0);
        d = smoothUnion(d, ellipsoid(p - Vec3{37.5, side * 16.0, 198.0}, {3.0, 4.5, 5.5}), 1.5);
    }
    return d;
}

// Continents raised a little above the sea: a smooth blend of waves over the
// sphere's directions.
double globe(const Vec3 &p)
{
    const Vec3 q = p - Vec3{0.0, 0.0, kGlobeZ};
    const double r = length(q);
    const double base = r - kGlobeRadius;
    if (std::abs(base) > 2.0 || r == 0.0)
        return base;
    const Vec3 u = q * (1.0 / r);
    const double wave = std::sin(3.1 * u.x + 0.7) * std::sin(2.7 * u.y - 1.1) + 0.6 * std::sin(4.3 * u.z + 2.0 * u.x)
                        + 0.35 * std::sin(7.0 * u.y + 5.0 * u.z);
    const double land = std::clamp((wave - 0.15) / 0.25, 0.0, 1.0);
    return base - 0.9 * land * land * (3.0 - 2.0 * land);
}

double worldField(const Vec3 &p)
{
    const double bound = boxDistance(p, {-50.0, -50.0, 0.0}, {50.0, 50.0, 250.0});
    if (bound > 2.0)
        return bound;
    if (p.z < kFootTop - 6.0)
        return revolved(footOutline(), p) - kFootRounding;

    double d = revolved(footOutline(), p) - kFootRounding;
    if (p.z < kGlobeZ + 45.0 && p.z > 25.0) {
        // Twisting space spirals the two figures about each other; the
        // factor keeps the field a distance bound under the twist's stretch.
        const Vec3 t = twistZ(p - Vec3{0.0, 0.0, kFootTop}, -kTwist);
        const Vec3 q{t.x, t.y, p.z};
        double figures = std::min(figure(q), figure(Vec3{-q.x, -q.y, q.z})) / 1.2;
        // A slim core where the figures' robes merge above the foot.
        figures = smoothUnion(figures, roundCone(p, {0.0, 0.0, kFootTop - 4.0}, {0.0, 0.0, 105.0}, 17.0, 4.0), 8.0);
        d = smoothUnion(d, figures, 6.0);
    }
    return smoothUnion(d, globe(p), 5.0);
}

} // namespace

namespace models {

meshkit::Mesh world()
{
    return meshkit::meshSdf(worldField, {{-51.0, -51.0, -1.0}, {51.0, 51.0, 250.0}}, 0.6);
}

} // namespace models
