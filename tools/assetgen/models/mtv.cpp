#include "../models.h"
#include "../sdf.h"

#include <algorithm>
#include <cmath>

using namespace sdf;

namespace {

constexpr double halfPi = 1.57079632679489662;

// The block base spans 2 < z < 54; the plaque sits on its front face left
// of x = 14, inside the sector the shader paints as a metal plate.
constexpr double baseTop = 54.0;
constexpr double baseFront = -113.2;
constexpr double baseBack = 67.0;
constexpr double baseLeft = -15.6;
constexpr double baseRight = 64.0;
// Where the astronaut stands and the flag pole rises.
constexpr double standX = 18.0;
constexpr double standY = -23.0;
constexpr double poleX = 50.0;
constexpr double poleTop = 296.0;
constexpr double flagBottom = 226.0;
constexpr double flagTop = 290.0;
constexpr double flagEnd = 113.0;

double base(const Vec3 &p)
{
    const Vec3 centre{0.5 * (baseLeft + baseRight), 0.5 * (baseFront + baseBack), 0.5 * (2.0 + baseTop)};
    const Vec3 half{0.5 * (baseRight - baseLeft), 0.5 * (baseBack - baseFront), 0.5 * (baseTop - 2.0)};
    double d = roundBox(p - centre, half, 2.5);
    // Raised plaque on the front.
    d = std::min(d, roundBox(p - Vec3{0.0, baseFront - 0.2, 28.0}, {12.0, 1.1, 15.0}, 0.8));
    // Short feet under the corners.
    for (double x : {baseLeft + 8.0, baseRight - 8.0}) {
        for (double y : {baseFront + 8.0, baseBack - 8.0})
            d = std::min(d, roundBox(p - Vec3{x, y, -2.8}, {6.0, 6.0, 5.1}, 2.0));
    }
    return d;
}

double astronaut(const Vec3 &world)
{
    const Vec3 p = world - Vec3{standX, standY, 0.0};
    double d = 1e9;
    for (double side : {-1.0, 1.0}) {
        // Boots, the suit's thick legs and knee folds.
        d = std::min(d, roundBox(p - Vec3{side * 10.0, -3.0, 59.5}, {6.5, 10.5, 5.5}, 3.5));
        d = smoothUnion(d, roundBox(p - Vec3{side * 10.0, -3.5, 55.0}, {7.3, 11.5, 1.6}, 1.2), 1.0);
        d = smoothUnion(d, roundCone(p, {side * 10.0, 0.0, 64.0}, {side * 10.5, -1.0, 100.0}, 8.0, 8.6), 3.0);
        d = smoothUnion(d, roundCone(p, {side * 10.5, -1.0, 100.0}, {side * 10.0, 0.0, 136.0}, 8.6, 10.5), 3.0);
        d = smoothUnion(d, torus(p - Vec3{side * 10.5, -1.0, 100.0}, 8.2, 1.3), 1.0);
    }
    // Torso, backpack, chest control box and the neck ring.
    d = smoothUnion(d, roundBox(p - Vec3{0.0, 0.0, 162.0}, {20.0, 13.0, 30.0}, 11.0), 6.0);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, 16.0, 172.0}, {16.0, 7.0, 22.0}, 4.0), 2.0);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, -13.5, 170.0}, {9.0, 3.0, 6.5}, 1.5), 1.0);
    d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 195.0}, 12.5, 3.2), 2.0);
    // Waist ring and the hoses from the backpack to the chest box.
    d = smoothUnion(d, ellipseTube(p - Vec3{0.0, 0.0, 137.0}, 20.5, 13.5, 2.2), 2.0);
    for (double side : {-1.0, 1.0}) {
        d = smoothUnion(d, segment(p, {side * 15.0, 9.0, 186.0}, {side * 21.0, -6.0, 178.0}, 1.8), 1.5);
        d = smoothUnion(d, segment(p, {side * 21.0, -6.0, 178.0}, {side * 9.0, -15.0, 172.0}, 1.8), 1.5);
        d = smoothUnion(d, torus(p - Vec3{side * 21.5, 0.0, 182.0}, 7.5, 1.6), 1.5);
    }
    // Helmet shell with a window cut in front, a thick frame round it and a
    // flatter visor dome set into it behind a narrow groove, so the visor
    // reads by its shape and its own reflections.
    const Vec3 h = p - Vec3{0.0, 0.0, 213.5};
    d = smoothUnion(d, sphere(h, 19.0), 2.0);
    const double inside = (h.x / 14.4) * (h.x / 14.4) + (h.z / 11.4) * (h.z / 11.4) < 1.0 ? -1.0 : 1.0;
    const double window = inside * ellipseDistance(h.x, h.z, 14.4, 11.4);
    d = smoothSubtraction(d, extrude(window, h.y + 18.5, 11.5), 0.4);
    d = std::min(d, ellipsoid(h - Vec3{0.0, -7.0, 0.0}, {13.7, 12.8, 10.7}));
    d = smoothUnion(d, ellipseTube(rotationX(-halfPi) * (h - Vec3{0.0, -12.6, 0.0}), 15.6, 12.6, 1.7), 0.8);
    // Left arm hangs down; the right reaches to the pole.
    d = smoothUnion(d, roundCone(p, {-21.0, 0.0, 184.0}, {-25.0, -3.0, 156.0}, 8.0, 7.0), 4.0);
    d = smoothUnion(d, roundCone(p, {-25.0, -3.0, 156.0}, {-23.0, -8.0, 131.0}, 7.0, 6.0), 3.0);
    // Gauntlet cuff, mitten and thumb of the hanging hand.
    d = smoothUnion(d, torus(rotationX(0.2) * (p - Vec3{-23.2, -7.6, 131.5}), 6.4, 1.6), 1.0);
    d = smoothUnion(d, ellipsoid(p - Vec3{-23.0, -9.0, 123.5}, {5.0, 6.0, 8.0}), 2.0);
    d = smoothUnion(d, roundCone(p, {-19.5, -12.0, 127.0}, {-18.5, -14.0, 121.5}, 2.2, 1.8), 1.0);
    const Vec3 hand{poleX - standX, 0.0, 196.0};
    d = smoothUnion(d, roundCone(p, {21.0, 0.0, 184.0}, {31.0, -6.0, 170.0}, 8.0, 7.0), 4.0);
    d = smoothUnion(d, roundCone(p, {31.0, -6.0, 170.0}, hand - Vec3{2.0, 0.0, 0.0}, 7.0, 6.0), 3.0);
    d = smoothUnion(d, ellipsoid(p - hand, {6.5, 6.0, 7.0}), 2.0);
    return d;
}

double flag(const Vec3 &world)
{
    const Vec3 p = world - Vec3{poleX, standY, 0.0};
    double d = segment(p, {0.0, 0.0, baseTop - 2.0}, {0.0, 0.0, poleTop - 4.0}, 2.2);
    d = std::min(d, sphere(p - Vec3{0.0, 0.0, poleTop - 3.6}, 3.6));
    // The cloth streams out along +x, rippling in both directions and drooping
    // a little towards its free end.
    const double run = std::max(p.x, 0.0);
    const double wave = 7.0 * std::sin(run * 0.085 - (p.z - flagBottom) * 0.02) * std::min(run / 25.0, 1.0);
    const double rise = 3.5 * std::sin(run * 0.085 + 1.0) * std::min(run / 25.0, 1.0) - 0.0004 * run * run;
    const double u = p.x - 0.5 * (flagEnd - poleX);
    const double v = p.z - rise - 0.5 * (flagBottom + flagTop);
    const double sheet = std::max(std::abs(u) - 0.5 * (flagEnd - poleX) + 1.0, std::abs(v) - 0.5 * (flagTop - flagBottom) + 1.0);
    // The ripple stretches space; the factor keeps the field a bound.
    d = std::min(d, extrude(sheet, p.y - wave, 0.7) / 1.3 - 1.0);
    return d;
}

double baseField(const Vec3 &p)
{
    const double bound = boxDistance(p, {baseLeft, baseFront - 1.5, -8.0}, {baseRight, baseBack, baseTop});
    return bound > 2.0 ? bound : base(p);
}

// Astronaut and flag stand on the base; boots and pole sink into it.
double figureField(const Vec3 &p)
{
    const double bound = boxDistance(p, {-16.0, -60.0, 50.0}, {115.0, 20.0, 298.0});
    if (bound > 2.0)
        return bound;
    return std::min(astronaut(p), flag(p));
}

} // namespace

namespace models {

meshkit::Mesh mtv()
{
    // The flat base needs far fewer triangles than the figure: two shells.
    meshkit::Mesh mesh = meshkit::meshSdf(baseField, {{-17.0, -116.0, -10.0}, {66.0, 69.0, 56.0}}, 1.1);
    mesh.append(meshkit::meshSdf(figureField, {{-17.0, -61.0, 49.0}, {116.0, 21.0, 299.0}}, 0.68));
    return mesh;
}

} // namespace models
