#include "../models.h"
#include "../sdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace sdf;

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double capTop = 47.5;
// A small globe on a short stem, so the figure above it takes most of the height.
constexpr double globeRadius = 19.0;
constexpr double globeZ = capTop + 2.0 + globeRadius;
constexpr double feetZ = globeZ + globeRadius - 1.5;
// The figure is modelled standing with her feet at designFeetZ and set on
// the globe scaled by figureScale; scale and lean put the atom's top and
// front on the award's box, so fitting the mesh to it hardly stretches it.
constexpr double designFeetZ = 119.5;
constexpr double figureScale = 1.161;
constexpr double orbitMajor = 28.0;
constexpr double orbitMinor = 12.5;
constexpr double orbitTilt = 0.5;

// Foot (z < 17.5) and the drum of the textured band (17.5 < z < 43) with a
// gold cap under the globe, as (r, z) corners; every corner is rounded.
const std::vector<std::array<double, 2>> baseCorners{
    {0.0, 0.0},   {60.0, 0.0},  {60.0, 15.4}, {58.2, 16.9}, {64.038, 17.5}, {64.038, 43.0},
    {57.0, 44.2}, {52.0, 45.8}, {45.0, capTop}, {0.0, capTop}};
constexpr double fillet = 0.8;

// Replaces each inner corner of a profile by a circular arc of the given radius.
std::vector<std::array<double, 2>> filleted(const std::vector<std::array<double, 2>> &corners, double radius,
                                            int steps)
{
    std::vector<std::array<double, 2>> out{corners.front()};
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const auto &a = corners[i - 1];
        const auto &p = corners[i];
        const auto &b = corners[i + 1];
        double d1x = a[0] - p[0], d1y = a[1] - p[1];
        double d2x = b[0] - p[0], d2y = b[1] - p[1];
        const double l1 = std::hypot(d1x, d1y);
        const double l2 = std::hypot(d2x, d2y);
        d1x /= l1, d1y /= l1, d2x /= l2, d2y /= l2;
        const double half = 0.5 * std::acos(std::clamp(d1x * d2x + d1y * d2y, -1.0, 1.0));
        // Keep the arc within half of each adjacent edge.
        const double r = std::min(radius, 0.5 * std::min(l1, l2) * std::tan(half));
        const double t = r / std::tan(half);
        const double bx = d1x + d2x, by = d1y + d2y;
        const double bl = std::hypot(bx, by);
        const double cx = p[0] + bx / bl * r / std::sin(half);
        const double cy = p[1] + by / bl * r / std::sin(half);
        const double a0 = std::atan2(p[1] + d1y * t - cy, p[0] + d1x * t - cx);
        double a1 = std::atan2(p[1] + d2y * t - cy, p[0] + d2x * t - cx);
        if (a1 - a0 > pi)
            a1 -= 2.0 * pi;
        else if (a0 - a1 > pi)
            a1 += 2.0 * pi;
        for (int k = 0; k <= steps; ++k) {
            const double angle = a0 + (a1 - a0) * k / steps;
            out.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
        }
    }
    out.push_back(corners.back());
    return out;
}

// Globe with raised meridians and parallels.
double globe(const Vec3 &p)
{
    const Vec3 q = p - Vec3{0.0, 0.0, globeZ};
    const double r = length(q);
    double d = r - globeRadius;
    if (std::abs(d) > 3.0)
        return d;
    const double shell = std::abs(r - globeRadius) - 1.0;
    double lines = 1e9;
    for (int k = 0; k < 4; ++k) {
        const double a = k * pi / 4.0;
        lines = std::min(lines, std::abs(q.x * std::sin(a) - q.y * std::cos(a)) - 0.55);
    }
    for (double z : {-0.5 * globeRadius, 0.0, 0.5 * globeRadius})
        lines = std::min(lines, std::abs(q.z - z) - 0.55);
    return smoothUnion(d, smoothIntersection(shell, lines, 0.5), 0.6);
}

// The wing's outline in its own plane as (s out, t up, half-width) along
// its spine: broad over the shoulders, sweeping out and up to a slim tip.
constexpr std::array<std::array<double, 3>, 6> wingSpine{{{0.0, 0.0, 5.0},
                                                          {13.0, 10.0, 9.5},
                                                          {28.0, 24.0, 12.0},
                                                          {40.0, 42.0, 11.0},
                                                          {46.0, 60.0, 7.0},
                                                          {44.0, 77.32, 1.2}}};
constexpr int primaryCount = 9;
constexpr int covertCount = 8;

struct Feather
{
    Vec3 root;
    Vec3 tip;
    double rootRadius;
    double tipRadius;
    double rise; // how far its free end stands above the sail's faces
};

// Point, half-width and inward normal of the spine at arc-length fraction a.
struct SpinePoint
{
    Vec3 point;
    double halfWidth;
    Vec3 inward;
};

SpinePoint spineAt(double a)
{
    std::array<double, wingSpine.size()> arc{};
    for (std::size_t i = 1; i < wingSpine.size(); ++i)
        arc[i] = arc[i - 1] + std::hypot(wingSpine[i][0] - wingSpine[i - 1][0], wingSpine[i][1] - wingSpine[i - 1][1]);
    const double at = std::clamp(a, 0.0, 1.0) * arc.back();
    std::size_t i = 1;
    while (i + 1 < wingSpine.size() && arc[i] < at)
        ++i;
    const auto &p = wingSpine[i - 1];
    const auto &q = wingSpine[i];
    const double f = (at - arc[i - 1]) / (arc[i] - arc[i - 1]);
    const double ds = q[0] - p[0], dt = q[1] - p[1];
    const double l = std::hypot(ds, dt);
    return {{p[0] + f * ds, p[1] + f * dt, 0.0}, p[2] + f * (q[2] - p[2]), {-dt / l, ds / l, 0.0}};
}

// Two rows: long primaries rise from near the leading edge and fan inwards,
// their rounded ends scalloping the inner edge and the tip; shorter coverts
// overlap them along the leading edge.
struct WingFeathers
{
    std::array<Feather, primaryCount> primaries;
    std::array<Feather, covertCount> coverts;

    WingFeathers()
    {
        for (int i = 0; i < primaryCount; ++i) {
            const double t = double(i) / (primaryCount - 1);
            const SpinePoint from = spineAt(0.05 + 0.55 * t);
            const SpinePoint to = spineAt(0.3 + 0.68 * t);
            primaries[i] = {from.point - from.inward * (0.4 * from.halfWidth),
                            to.point + to.inward * (to.halfWidth * (1.0 - 0.8 * t) + 0.5), 3.6, 2.2 - 1.1 * t, 0.8};
        }
        for (int i = 0; i < covertCount; ++i) {
            const double t = double(i) / (covertCount - 1);
            const double a = 0.06 + 0.7 * t;
            const SpinePoint from = spineAt(a);
            const SpinePoint to = spineAt(a + 0.15);
            coverts[i] = {from.point - from.inward * (0.45 * from.halfWidth), to.point, 3.4, 3.0 - 1.2 * t, 1.0};
        }
    }
};

// How far a feather lifts the face above the sail's at 2D distance vane from
// its outline: rising from its sunk root to its free end, dropping at its edge.
double featherLift(const Feather &f, const Vec3 &flat, double vane)
{
    if (vane > 0.0)
        return 0.0;
    const Vec3 axis = f.tip - f.root;
    const double along = std::clamp(dot(flat - f.root, axis) / dot(axis, axis), 0.0, 1.0);
    const double edge = std::min(1.0, -vane / 1.6);
    return f.rise * along * edge * edge * (3.0 - 2.0 * edge);
}

// One wing in its own frame: s outwards, t upwards, w through it. A broad
// sail curls back as it sweeps out; where feathers overlap the face takes
// the highest of them, so each free end stands as a step over the next.
double wing(const Vec3 &q)
{
    static const WingFeathers feathers;
    const Vec3 flat{q.x, q.y, 0.0};
    const double w = q.z + 0.006 * q.x * q.x;
    double outline = 1e9;
    for (std::size_t i = 1; i < wingSpine.size(); ++i) {
        const auto &a = wingSpine[i - 1];
        const auto &b = wingSpine[i];
        outline = smoothUnion(outline, roundCone(flat, {a[0], a[1], 0.0}, {b[0], b[1], 0.0}, a[2], b[2]), 3.0);
    }
    const double halfThickness = std::max(0.9, 1.5 - 0.01 * q.y);
    // The primaries' ends reach at most 3 beyond the sail's outline, and the
    // feathers lift its faces by less than 1.5.
    const double bound = std::max(outline - 3.0, std::abs(w) - halfThickness - 1.5);
    if (bound > 3.0)
        return bound / 1.3;
    // A soft maximum of the feathers' lifts, so the seams between them stay
    // free of creases.
    double sum = 0.0;
    const auto add = [&sum](double lift) { sum += lift * lift * lift * lift * lift * lift; };
    for (const Feather &f : feathers.primaries) {
        const double vane = roundCone(flat, f.root, f.tip, f.rootRadius, f.tipRadius);
        outline = smoothUnion(outline, vane, 1.0);
        add(featherLift(f, flat, vane));
    }
    for (const Feather &f : feathers.coverts)
        add(featherLift(f, flat, roundCone(flat, f.root, f.tip, f.rootRadius, f.tipRadius)));
    const double lift = std::cbrt(std::sqrt(sum));
    // The steps make the field steeper than a distance; scaling keeps it a bound.
    return (extrude(outline + 1.0, w, halfThickness + lift - 1.0) - 1.0) / 1.3;
}

// The head in its own frame, face towards -y: brow, eye hollows, a straight
// nose, lips and a small chin on an egg-shaped skull.
double head(const Vec3 &h)
{
    double d = ellipsoid(h, {5.2, 6.2, 7.2});
    d = smoothUnion(d, ellipsoid(h - Vec3{0.0, -3.9, -4.6}, {2.6, 2.0, 2.2}), 1.5);
    for (double side : {-1.0, 1.0}) {
        d = smoothUnion(d, ellipsoid(h - Vec3{side * 2.0, -4.9, 2.4}, {1.9, 1.0, 0.7}), 0.8);
        d = smoothSubtraction(d, ellipsoid(h - Vec3{side * 2.1, -6.1, 1.2}, {1.4, 0.8, 0.8}), 0.7);
    }
    d = smoothUnion(d, roundCone(h, {0.0, -6.0, 2.0}, {0.0, -7.1, -1.0}, 0.5, 0.8), 0.8);
    d = smoothUnion(d, ellipsoid(h - Vec3{0.0, -5.9, -2.7}, {1.5, 0.7, 0.55}), 0.5);
    d = smoothSubtraction(d, ellipsoid(h - Vec3{0.0, -6.6, -3.25}, {1.4, 0.4, 0.12}), 0.3);
    return d;
}

struct EmmyParts
{
    Mat3 lean;
    Frame wing; // the right wing; the left is its mirror image
    std::array<Mat3, 3> orbits;
    Vec3 atom;

    EmmyParts()
    {
        lean = rotationX(0.26);
        // Broad sails from the shoulder blades, turned half way between the
        // front and the side and leaning back against the figure's lean, so
        // they frame the atom from the front and still spread from aside.
        const Vec3 root{7.0, 8.0, 205.0};
        const Vec3 up = normalized(Vec3{0.0, 0.2, 1.0});
        const Vec3 across{std::cos(0.5), std::sin(0.5), 0.0};
        const Vec3 out = normalized(across - up * dot(across, up));
        wing = Frame{root, fromAxes(out, up, cross(out, up))};
        atom = {0.0, -14.0, 265.0};
        // Three ellipses with their long axes 60° apart in the picture
        // plane, each turned a little out of it, so the atom symbol reads
        // from the front and stays a knot of ellipses when seen from aside.
        for (int k = 0; k < 3; ++k) {
            const double a = k * pi / 3.0;
            const Vec3 u{std::cos(a), 0.0, std::sin(a)};
            const Vec3 across{-std::sin(a), 0.0, std::cos(a)};
            const Vec3 v = across * std::cos(orbitTilt) + Vec3{0.0, 1.0, 0.0} * std::sin(orbitTilt);
            orbits[k] = fromAxes(u, v, cross(u, v));
        }
    }
};

const EmmyParts &parts()
{
    static const EmmyParts instance;
    return instance;
}

// The winged woman in an upright frame, feet at designFeetZ; the caller
// scales and leans it.
double figure(const Vec3 &p)
{
    const EmmyParts &e = parts();
    double d = 1e9;
    for (double side : {-1.0, 1.0}) {
        const Vec3 knee{side * 3.6, 0.5, designFeetZ + 33.0};
        d = std::min(d, roundCone(p, {side * 2.6, 0.0, designFeetZ + 1.0}, knee, 2.6, 4.0));
        d = smoothUnion(d, roundCone(p, knee, {side * 5.8, 0.5, designFeetZ + 57.0}, 4.0, 7.0), 3.0);
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 2.6, -3.0, designFeetZ + 1.0}, {2.4, 5.5, 2.2}), 2.0);
    }
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 1.0, 177.0}, {11.5, 8.0, 10.0}), 4.0);
    d = smoothUnion(d, roundCone(p, {0.0, 1.0, 180.0}, {0.0, 0.5, 198.0}, 8.5, 7.5), 5.0);
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.5, 203.0}, {10.5, 7.0, 10.0}), 5.0);
    for (double side : {-1.0, 1.0})
        d = smoothUnion(d, sphere(p - Vec3{side * 4.5, -5.0, 201.0}, 3.8), 2.0);
    d = smoothUnion(d, segment(p, {-9.0, 1.0, 211.0}, {9.0, 1.0, 211.0}, 4.0), 4.0);
    // Neck, head with a knot of hair, face up towards the atom.
    d = smoothUnion(d, roundCone(p, {0.0, 1.0, 211.0}, {0.0, 0.0, 220.0}, 3.6, 3.0), 2.5);
    d = smoothUnion(d, head(rotationX(0.35) * (p - Vec3{0.0, -0.5, 226.0})), 2.0);
    d = smoothUnion(d, sphere(p - Vec3{0.0, 4.5, 229.0}, 3.8), 2.0);
    // Arms raised, each hand gripping the lower end of a slanted orbit.
    for (double side : {-1.0, 1.0}) {
        const Vec3 shoulder{side * 9.5, 1.0, 211.0};
        const Vec3 elbow{side * 17.0, -5.0, 225.0};
        const Vec3 wrist{side * 14.0, -12.5, 237.5};
        d = smoothUnion(d, roundCone(p, shoulder, elbow, 3.7, 2.6), 2.5);
        d = smoothUnion(d, roundCone(p, elbow, wrist, 2.6, 2.0), 1.5);
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 14.0, -13.8, 240.5}, {2.2, 2.0, 3.4}), 1.0);
    }
    // Wings from the shoulder blades; a mirror keeps the field a distance.
    d = smoothUnion(d, wing(e.wing.toLocal(Vec3{std::abs(p.x), p.y, p.z})), 3.0);

    // The atom: a round nucleus ringed by three thin elliptical orbits.
    const Vec3 a = p - e.atom;
    if (length(a) < orbitMajor + 8.0) {
        double atom = sphere(a, 7.5);
        for (const Mat3 &r : e.orbits)
            atom = std::min(atom, ellipseTube(r.transposed() * a, orbitMajor, orbitMinor, 1.15));
        d = smoothUnion(d, atom, 1.0);
    } else {
        d = std::min(d, length(a) - orbitMajor - 2.0);
    }
    return d;
}

// The globe on a short flared stem above the gold cap.
double globeField(const Vec3 &p)
{
    const double bound = boxDistance(p, {-30.0, -30.0, 43.0}, {30.0, 30.0, globeZ + globeRadius + 2.0});
    if (bound > 2.0)
        return bound;
    const double stem = roundCone(p, {0.0, 0.0, 44.0}, {0.0, 0.0, globeZ - globeRadius + 4.0}, 11.0, 5.0);
    return smoothUnion(globe(p), stem, 4.0);
}

// The figure leans forward from her feet on the globe's top.
double figureField(const Vec3 &p)
{
    const double bound = boxDistance(p, {-62.0, -80.0, feetZ - 6.0}, {62.0, 62.0, 284.0});
    if (bound > 2.0)
        return bound;
    const Vec3 local = parts().lean.transposed() * (p - Vec3{0.0, 0.0, feetZ}) * (1.0 / figureScale);
    return figure(local + Vec3{0.0, 0.0, designFeetZ}) * figureScale;
}

} // namespace

namespace models {

meshkit::Mesh emmy()
{
    // Turned base, globe and figure are separate closed shells, each at the
    // tessellation its detail needs; globe and feet sink into what carries them.
    meshkit::Mesh mesh = meshkit::revolve(filleted(baseCorners, fillet, 4), 256);
    mesh.append(meshkit::meshSdf(globeField, {{-31.0, -31.0, 42.0}, {31.0, 31.0, globeZ + globeRadius + 3.0}}, 0.5));
    mesh.append(meshkit::meshSdf(figureField, {{-63.0, -81.0, feetZ - 7.0}, {63.0, 63.0, 285.0}}, 0.435));
    return mesh;
}

} // namespace models
