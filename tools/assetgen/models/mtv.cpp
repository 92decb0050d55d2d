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
constexpr double flagBottom = 214.0;
constexpr double flagTop = 290.0;
constexpr double flagEnd = 113.0;

// A clean plinth: the textured block on a plain metal skirt that reaches
// below the textured band, with the name plaque on its front.
double base(const Vec3 &p)
{
    // The block starts inside the skirt, whose top stays below the texture's
    // lower bound of z = 2.
    const Vec3 centre{0.5 * (baseLeft + baseRight), 0.5 * (baseFront + baseBack), 0.5 * (1.0 + baseTop)};
    const Vec3 half{0.5 * (baseRight - baseLeft) - 1.5, 0.5 * (baseBack - baseFront) - 1.5, 0.5 * (baseTop - 1.0)};
    double d = roundBox(p - centre, half, 2.0);
    d = std::min(d, roundBox(p - Vec3{centre.x, centre.y, -2.98}, {half.x + 1.5, half.y + 1.5, 4.88}, 1.2));
    d = std::min(d, roundBox(p - Vec3{0.0, baseFront + 1.3, 28.0}, {12.0, 1.1, 15.0}, 0.8));
    return d;
}

// The suit is modelled stocky and then drawn out: slimmer across and
// taller, so the figure stands with long limbs under a small helmet.
constexpr double slim = 0.86;
constexpr double tall = 1.16;
// Where the helmet sits on the drawn-out suit, and its size against the
// suit as modelled.
constexpr double helmetZ = baseTop + (207.0 - baseTop) * tall;
constexpr double helmetScale = 0.8;

// A helmet shell with a window cut in front, a thick frame round it and a
// wide visor dome set into it behind a narrow groove, so the visor reads by
// its shape and its own reflections; h is centred on the helmet.
double helmet(const Vec3 &h)
{
    double d = sphere(h, 19.0);
    const double inside = (h.x / 15.0) * (h.x / 15.0) + (h.z / 12.0) * (h.z / 12.0) < 1.0 ? -1.0 : 1.0;
    const double window = inside * ellipseDistance(h.x, h.z, 15.0, 12.0);
    d = smoothSubtraction(d, extrude(window, h.y + 18.5, 11.5), 0.4);
    d = std::min(d, ellipsoid(h - Vec3{0.0, -6.0, 0.0}, {14.3, 14.0, 11.3}));
    return smoothUnion(d, ellipseTube(rotationX(-halfPi) * (h - Vec3{0.0, -12.6, 0.0}), 16.2, 13.2, 1.9), 0.8);
}

// A smooth suit the reflections can run over: rounded boots, full legs and
// torso, a big backpack and gauntlets, in the frame before drawing out.
double suit(const Vec3 &p)
{
    double d = 1e9;
    for (double side : {-1.0, 1.0}) {
        // Boots with thick soles and rounded toes, then the legs.
        d = std::min(d, roundBox(p - Vec3{side * 10.0, -4.0, 58.5}, {6.8, 11.5, 4.5}, 4.0));
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 10.0, -1.0, 68.0}, {8.4, 9.5, 9.0}), 3.0);
        d = smoothUnion(d, roundCone(p, {side * 10.0, 0.0, 70.0}, {side * 10.5, -1.5, 100.0}, 8.4, 8.8), 4.0);
        d = smoothUnion(d, roundCone(p, {side * 10.5, -1.5, 100.0}, {side * 10.0, 0.0, 136.0}, 8.8, 11.0), 4.0);
    }
    // Torso, backpack with its top unit, chest control box.
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.0, 162.0}, {24.0, 16.0, 34.0}), 8.0);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, 19.0, 168.0}, {18.0, 8.0, 26.0}, 5.0), 2.5);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, 19.0, 198.0}, {12.0, 6.5, 4.0}, 3.0), 1.5);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, -15.0, 168.0}, {9.5, 3.2, 6.5}, 2.0), 2.0);
    d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 195.0}, 12.5, 3.2), 2.5);
    for (double side : {-1.0, 1.0})
        d = smoothUnion(d, segment(p, {side * 9.0, -15.0, 176.0}, {side * 16.0, 12.0, 186.0}, 1.8), 1.5);
    // Left arm hangs down; the right reaches to the pole.
    d = smoothUnion(d, roundCone(p, {-21.0, 0.0, 184.0}, {-26.0, -3.0, 156.0}, 8.5, 7.5), 5.0);
    d = smoothUnion(d, roundCone(p, {-26.0, -3.0, 156.0}, {-24.0, -8.0, 133.0}, 7.5, 6.5), 4.0);
    // Gauntlet cuff, mitten and thumb of the hanging hand.
    d = smoothUnion(d, roundCone(p, {-24.0, -8.0, 134.0}, {-23.6, -8.6, 129.0}, 7.8, 7.6), 1.5);
    d = smoothUnion(d, ellipsoid(p - Vec3{-23.0, -9.0, 121.5}, {5.4, 6.4, 8.0}), 2.5);
    d = smoothUnion(d, roundCone(p, {-19.0, -12.5, 125.0}, {-18.0, -14.5, 119.5}, 2.4, 2.0), 1.0);
    const Vec3 hand{(poleX - standX) / slim, 0.0, 196.0};
    d = smoothUnion(d, roundCone(p, {21.0, 0.0, 184.0}, {31.0, -6.0, 170.0}, 8.5, 7.5), 5.0);
    d = smoothUnion(d, roundCone(p, {31.0, -6.0, 170.0}, hand - Vec3{4.0, 0.0, 0.0}, 7.5, 6.5), 4.0);
    d = smoothUnion(d, roundCone(p, hand - Vec3{6.0, 0.0, 0.0}, hand - Vec3{3.5, 0.0, 0.0}, 7.8, 7.6), 1.5);
    d = smoothUnion(d, ellipsoid(p - hand, {6.5, 6.5, 7.5}), 2.0);
    return d;
}

double astronaut(const Vec3 &world)
{
    const Vec3 p = world - Vec3{standX, standY, 0.0};
    // Drawing out stretches space; the smaller factor keeps a distance bound.
    const double body = suit({p.x / slim, p.y / slim, baseTop + (p.z - baseTop) / tall}) * slim;
    const double head = helmet((p - Vec3{0.0, 0.0, helmetZ}) * (1.0 / helmetScale)) * helmetScale;
    return smoothUnion(body, head, 2.0);
}

// The project's own emblem, raised boldly on the flag in the cloth's (u, v)
// plane: a solid television screen on two antennae, a heavy T sunk into it.
double emblem(double u, double v)
{
    const double screenU = std::abs(u) - 24.0 + 6.0;
    const double screenV = std::abs(v + 4.0) - 17.0 + 6.0;
    const double screen = std::hypot(std::max(screenU, 0.0), std::max(screenV, 0.0))
        + std::min(std::max(screenU, screenV), 0.0) - 6.0;
    double antennae = 1e9;
    for (double side : {-1.0, 1.0}) {
        const double du = u - side * 5.0, dv = v - 12.0;
        const double along = std::clamp(du * side * 0.6 + dv * 0.8, 0.0, 14.0);
        antennae = std::min(antennae, std::hypot(du - side * 0.6 * along, dv - 0.8 * along) - 2.4);
    }
    const double bar = std::max(std::abs(u) - 12.0, std::abs(v - 2.5) - 3.6);
    const double stem = std::max(std::abs(u) - 3.8, std::abs(v + 5.5) - 10.5);
    return std::min(std::max(screen, -std::min(bar, stem)), antennae);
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
    d = std::min(d, extrude(std::max(emblem(u, v), sheet), p.y - wave, 3.0) / 1.3 - 1.0);
    return d;
}

double baseField(const Vec3 &p)
{
    const double bound = boxDistance(p, {baseLeft, baseFront, -8.0}, {baseRight, baseBack, baseTop});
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
