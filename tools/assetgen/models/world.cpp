#include "../easing.h"
#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace sdf;

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double globeZ = 213.0;
constexpr double globeRadius = 32.5;
constexpr double footTop = 41.0;
constexpr double landShift = 22.0;
constexpr double landTurn = -30.0;
// The land's relief above the sea: a rise at the coast and a dome inland,
// each spread over its blur in degrees.
constexpr double coastHeight = 2.4;
constexpr double domeHeight = 1.2;
constexpr double coastBlur = 2.5;
constexpr double domeBlur = 9.0;
// The solid mass under the figures ends below their shoulders.
constexpr double coreTop = 152.0;
// The figures turn by 200 degrees on their way up to the globe.
constexpr double twistRate = 1.1 * pi / 160.0;
// The flutes round the trunk and how deep they cut.
constexpr double fluteCount = 6.0;
constexpr double fluteDepth = 3.0;
// Turns the pair off the front so their heads are not seen side on from there.
constexpr double figureTurn = -pi / 4.0;

// The foot's outline in (r, z), inset by footRounding: a chamfered bottom,
// a broad ring for the lower band (6 < z < 14), a hollow gold moulding and a
// narrower ring for the upper band (33 < z < 38). Both bands lean back so
// they mirror the bright sky rather than the floor.
const std::vector<std::array<double, 2>> &footOutline()
{
    static const std::vector<std::array<double, 2>> outline{
        {0.0, 1.7},   {44.5, 1.7},  {45.5, 3.0},  {45.5, 4.3},  {44.0, 5.0},  {47.6, 5.8},
        {44.4, 14.2}, {43.0, 15.0}, {42.6, 16.2}, {41.6, 21.0}, {39.6, 27.0}, {38.2, 31.0},
        {37.0, 32.0}, {39.6, 32.9}, {37.4, 38.1}, {35.0, 39.0}, {32.5, 40.0}, {28.0, footTop},
        {0.0, footTop}};
    return outline;
}
constexpr double footRounding = 1.0;

// A head facing +x: skull, brow, eye hollows, nose and chin.
double head(const Vec3 &h)
{
    double d = ellipsoid(h, {7.5, 6.6, 8.5});
    d = smoothUnion(d, ellipsoid(h - Vec3{6.6, 0.0, 2.6}, {1.3, 4.2, 1.0}), 1.2);
    for (double side : {-1.0, 1.0})
        d = smoothSubtraction(d, ellipsoid(h - Vec3{7.6, side * 2.4, 1.0}, {1.0, 1.4, 0.9}), 0.8);
    d = smoothUnion(d, roundCone(h, {7.3, 0.0, 1.6}, {8.7, 0.0, -1.6}, 0.7, 1.1), 0.9);
    d = smoothUnion(d, ellipsoid(h - Vec3{5.6, 0.0, -5.8}, {2.2, 2.8, 2.0}), 1.5);
    return d;
}

// One figure in its own untwisted frame: x points away from the axis, the
// figure faces +x, z is up. A robe that flows out over the foot, a waist,
// broad shoulders, the head turned up and out under the globe, and both arms
// raised round the globe, one higher than the other, the hands on it.
double figure(const Vec3 &p)
{
    double d = roundCone(p, {14.0, 0.0, 40.0}, {11.0, 0.0, 100.0}, 17.0, 10.5);
    d = smoothUnion(d, roundCone(p, {11.0, 0.0, 100.0}, {15.0, 0.0, 146.0}, 10.5, 10.5), 8.0);
    d = smoothUnion(d, ellipsoid(p - Vec3{17.0, 0.0, 150.0}, {9.0, 14.0, 11.0}), 6.0);
    d = smoothUnion(d, segment(p, {17.5, -13.5, 159.0}, {17.5, 13.5, 159.0}, 5.8), 5.0);
    // A slim neck lets the head stand clear of the shoulders.
    d = smoothUnion(d, roundCone(p, {19.0, 0.0, 159.0}, {23.5, 0.0, 168.0}, 3.9, 3.4), 2.0);
    constexpr double headScale = 1.18;
    d = smoothUnion(d, head(rotationY(-0.45) * (p - Vec3{25.5, 0.0, 175.0}) * (1.0 / headScale)) * headScale, 1.8);
    struct Arm
    {
        Vec3 shoulder, elbow, hand;
    };
    const Arm arms[2] = {{{18.5, -15.0, 160.0}, {31.0, -22.0, 180.0}, {24.0, -18.0, 205.0}},
                         {{18.5, 15.0, 160.0}, {32.0, 19.0, 176.0}, {28.0, 13.0, 197.0}}};
    for (const Arm &arm : arms) {
        d = smoothUnion(d, roundCone(p, arm.shoulder, arm.elbow, 6.6, 5.0), 3.0);
        d = smoothUnion(d, roundCone(p, arm.elbow, arm.hand, 5.0, 4.0), 2.0);
        d = smoothUnion(d, ellipsoid(p - arm.hand - Vec3{0.5, 0.0, 2.0}, {3.0, 5.0, 6.0}), 1.5);
    }
    return d;
}

// Continent outlines as (longitude, latitude) in degrees; longitude 0
// faces the front (-y).
using Outline = std::vector<std::array<double, 2>>;
const std::vector<Outline> &continents()
{
    static const std::vector<Outline> outlines{
        // Africa
        {{-17, 21}, {-10, 35}, {10, 37}, {32, 31}, {43, 12}, {51, 12}, {40, -15}, {35, -25}, {20, -35}, {12, -17},
         {9, 4}, {-8, 4}, {-17, 14}},
        // Eurasia with Arabia and India
        {{-10, 36}, {-9, 43}, {-2, 48}, {5, 52}, {8, 57}, {5, 62}, {15, 69}, {28, 71}, {40, 67}, {60, 70}, {80, 73},
         {105, 77}, {140, 72}, {170, 68}, {165, 60}, {160, 55}, {142, 50}, {140, 40}, {122, 30}, {108, 20},
         {105, 10}, {100, 3}, {93, 20}, {80, 8}, {72, 20}, {57, 25}, {52, 12}, {41, 12}, {31, 30}, {28, 37},
         {20, 40}, {12, 44}, {3, 42}},
        // North America
        {{-168, 66}, {-140, 70}, {-95, 72}, {-80, 65}, {-65, 60}, {-55, 50}, {-70, 43}, {-76, 35}, {-81, 25},
         {-90, 30}, {-97, 26}, {-97, 18}, {-87, 15}, {-80, 8}, {-84, 10}, {-92, 15}, {-105, 20}, {-117, 32},
         {-124, 40}, {-125, 49}, {-135, 58}, {-150, 60}, {-165, 60}},
        // South America
        {{-80, 8}, {-60, 10}, {-50, 0}, {-35, -7}, {-40, -22}, {-48, -26}, {-58, -35}, {-65, -42}, {-68, -55},
         {-73, -50}, {-72, -30}, {-70, -18}, {-81, -5}, {-78, 2}},
        // Australia
        {{114, -22}, {122, -17}, {130, -12}, {137, -12}, {142, -11}, {146, -19}, {153, -28}, {150, -37},
         {140, -38}, {131, -32}, {115, -34}},
        // Greenland
        {{-55, 60}, {-45, 60}, {-20, 70}, {-20, 82}, {-60, 82}, {-72, 77}, {-55, 68}},
        // Great Britain, Madagascar, Japan
        {{-5, 50}, {1, 51}, {-2, 57}, {-6, 58}},
        {{44, -25}, {47, -13}, {50, -15}, {47, -25}},
        {{130, 31}, {140, 35}, {142, 41}, {141, 45}, {138, 38}},
        // New Guinea and New Zealand; smaller islands would only dimple the sea.
        {{131, -1}, {141, -3}, {150, -10}, {141, -9}, {135, -4}},
        {{172, -34}, {178, -38}, {174, -41}, {168, -46}, {167, -45}, {173, -40}}};
    return outlines;
}

// Each outline's bounds in degrees, to skip the land far off.
struct Extent
{
    double west, east, south, north;
};
const std::vector<Extent> &extents()
{
    static const std::vector<Extent> bounds = [] {
        std::vector<Extent> result;
        for (const Outline &c : continents()) {
            Extent e{c[0][0], c[0][0], c[0][1], c[0][1]};
            for (const auto &[lon, lat] : c) {
                e.west = std::min(e.west, lon);
                e.east = std::max(e.east, lon);
                e.south = std::min(e.south, lat);
                e.north = std::max(e.north, lat);
            }
            result.push_back(e);
        }
        return result;
    }();
    return bounds;
}

// How much of the land lies within about blur degrees round (lon, lat), from
// 0 far out at sea to 1 deep inland: the outline's area blurred by a smooth
// kernel, which sums edge by edge in closed form. Lon is scaled to the sphere.
double landShare(const Outline &outline, double lon, double lat, double lonScale, double blur)
{
    double sum = 0.0;
    const std::size_t n = outline.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const double ax = (outline[i][0] - lon) * lonScale, ay = outline[i][1] - lat;
        const double ex = (outline[j][0] - outline[i][0]) * lonScale, ey = outline[j][1] - outline[i][1];
        const double length = std::sqrt(ex * ex + ey * ey);
        const double h = (ax * ey - ay * ex) / length;
        const double t = (ax * ex + ay * ey) / length;
        // The edge's share is h / c (atan(t1 / c) - atan(t0 / c)); the two
        // atans fold into one atan2.
        const double c = std::sqrt(h * h + blur * blur);
        sum += h / c * std::atan2(length * c, c * c + t * (t + length));
    }
    // The sign only follows the outline's winding.
    return std::abs(sum) / (2.0 * pi);
}

// Globe with the continents raised in soft relief from a smooth sea: the
// land rises from the coast over a rounded shoulder and domes towards its
// middle.
double globe(const Vec3 &p)
{
    const Vec3 q = p - Vec3{0.0, 0.0, globeZ};
    const double r = length(q);
    const double base = r - globeRadius;
    // Far from the sea level only the highest land can be near.
    if (base > 5.2 || base < -2.5 || r == 0.0)
        return base > 0.0 ? base - coastHeight - domeHeight : base;
    const Vec3 u = q * (1.0 / r);
    const double sphereLat = std::asin(std::clamp(u.z, -1.0, 1.0));
    // The globe is seen from below its middle, so the land is drawn further
    // south and turned to put the Atlantic in front.
    const double lat = sphereLat * 180.0 / pi + landShift;
    const double lon = std::atan2(u.x, -u.y) * 180.0 / pi + landTurn;
    const double lonScale = std::max(std::cos(sphereLat), 0.05);
    const std::vector<Outline> &outlines = continents();
    const auto share = [&](double blur) {
        double sum = 0.0;
        for (std::size_t i = 0; i < outlines.size(); ++i) {
            const Extent &e = extents()[i];
            // Each outline is seen across the nearer side of the date line.
            const double x = lon - 360.0 * std::round((lon - (e.west + e.east) / 2.0) / 360.0);
            // Land far off adds next to nothing; it fades out rather than
            // stopping, so the surface stays smooth.
            const double dx = std::max({e.west - x, x - e.east, 0.0}) * lonScale;
            const double dy = std::max({e.south - lat, lat - e.north, 0.0});
            const double fade = easing::smoothstep(16.0, 10.0, std::sqrt(dx * dx + dy * dy));
            if (fade > 0.0)
                sum += fade * landShare(outlines[i], x, lat, lonScale, blur);
        }
        return sum;
    };
    // Gentle waves keep the coasts from looking cut by a template.
    const double coast = share(coastBlur) + 0.03 * std::sin(13.0 * u.x + 5.0 * u.z) * std::sin(11.0 * u.y - 4.0 * u.x);
    // The coast is drawn where an eighth of the land is near, bolder than the
    // map, so the land reads at a distance.
    const double land = easing::smoothstep(0.12, 1.0, coast);
    const double dome = land > 0.0 ? easing::smoothstep(0.35, 1.0, share(domeBlur)) : 0.0;
    const double height = land * (coastHeight + domeHeight * dome);
    // The coasts' slope stretches the field; the factor keeps it a distance
    // bound. Above the land it eases into the far bound, as a step there
    // would show where the hands blend with the globe.
    const double near = (base - height) / 1.6;
    return near + (base - coastHeight - domeHeight - near) * easing::smoothstep(3.7, 5.2, base);
}

double worldField(const Vec3 &p)
{
    const double bound = boxDistance(p, {-50.0, -50.0, 0.0}, {50.0, 50.0, 250.0});
    if (bound > 2.0)
        return bound;
    if (p.z < footTop - 6.0)
        return revolved(footOutline(), p) - footRounding;

    double d = revolved(footOutline(), p) - footRounding;
    if (p.z < globeZ + 45.0 && p.z > 25.0) {
        // Twisting space spirals the two figures about each other; the
        // factor keeps the field a distance bound under the twist's stretch.
        static const Mat3 turn = rotationZ(figureTurn);
        const Vec3 t = twistZ(turn * (p - Vec3{0.0, 0.0, footTop}), -twistRate);
        const Vec3 q{t.x, t.y, p.z};
        double figures = std::min(figure(q), figure(Vec3{-q.x, -q.y, q.z})) / 1.3;
        // One solid mass, oval across the two bodies and widening upward,
        // carries the figures' spiral from the foot up into the shoulders.
        const double s = std::clamp((p.z - footTop) / (coreTop - footTop), 0.0, 1.0);
        const double a = 19.0 + 8.0 * std::pow(s, 1.4);
        const double b = 15.0 + 2.0 * s;
        // Its top is rounded off so it ends in the chests without a ledge.
        const double core = smoothIntersection((std::hypot(q.x / a, q.y / b) - 1.0) * b / 1.3, p.z - coreTop, 10.0);
        figures = smoothUnion(figures, core, 7.0);
        // The robes flow out over the whole top of the foot.
        figures = smoothUnion(figures, roundCone(p, {0.0, 0.0, footTop - 4.0}, {0.0, 0.0, 118.0}, 31.5, 5.0), 10.0);
        // A helical groove between the two bodies, widening upward from the
        // foot, lets each figure read on its own.
        const double slit = (std::abs(q.x) - std::clamp((p.z - footTop - 4.0) * 0.12, -3.0, 3.2)) / 1.45;
        figures = smoothSubtraction(figures, std::max(slit, q.z - 168.0), 2.2);
        // Flutes wind up the trunk with the figures' twist, like flames, so the
        // spiral reads from every side; they rise off the foot and fade into
        // the chests. One runs in the groove between the bodies.
        const double rise
            = easing::smoothstep(footTop + 2.0, footTop + 18.0, p.z) * easing::smoothstep(150.0, 124.0, p.z);
        if (rise > 0.0) {
            const double c = 0.5 + 0.5 * std::cos(fluteCount * (std::atan2(q.y, q.x) - pi / 2.0));
            figures += fluteDepth * rise * c * c;
        }
        d = smoothUnion(d, figures, 6.0);
    }
    return smoothUnion(d, globe(p), 5.0);
}

} // namespace

namespace models {

meshkit::Mesh world()
{
    meshkit::Mesh mesh = meshkit::meshSdf(worldField, {{-51.0, -51.0, -1.0}, {51.0, 51.0, 250.0}}, 0.665);
    // Where the helical groove meets the solid core it can seal off a tiny
    // bubble; nothing shows it, so it goes.
    shapes::dropSpecks(mesh, 1.0);
    return mesh;
}

} // namespace models
