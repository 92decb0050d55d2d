#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
constexpr double standY = -17.0;
constexpr double poleX = 50.0;
// The pole stands ahead of the astronaut, so the flag clears the helmet
// seen from the side.
constexpr double poleY = -28.0;
constexpr double poleTop = 296.0;
constexpr double flagBottom = 198.0;
constexpr double flagTop = 291.0;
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
constexpr double slim = 0.8;
constexpr double tall = 1.26;
// Where the helmet sits on the drawn-out suit, and its size against the
// suit as modelled.
constexpr double helmetZ = baseTop + (207.0 - baseTop) * tall;
constexpr double helmetScale = 0.74;

// Signed distance to the filled ellipse x²/a² + y²/b² <= 1.
double filledEllipse(double x, double y, double a, double b)
{
    const double inside = (x / a) * (x / a) + (y / b) * (y / b) < 1.0 ? -1.0 : 1.0;
    return inside * ellipseDistance(x, y, a, b);
}

// A helmet shell with a wide window cut in front, a thick frame round it and
// a visor set back in it: a flatter dome than the shell, so the visor shows
// broader, calmer reflections than the shell around it; h is centred on the
// helmet.
double helmet(const Vec3 &h)
{
    double d = sphere(h, 19.0);
    d = smoothSubtraction(d, extrude(filledEllipse(h.x, h.z, 15.5, 12.5), h.y + 18.5, 11.5), 0.4);
    const double visor = std::max(sphere(h - Vec3{0.0, 9.0, 0.0}, 25.0), filledEllipse(h.x, h.z, 14.6, 11.6));
    d = std::min(d, visor);
    return smoothUnion(d, ellipseTube(rotationX(-halfPi) * (h - Vec3{0.0, -12.2, 0.0}), 16.4, 13.4, 2.3), 0.8);
}

// A smooth suit the reflections can run over: each limb one long taper
// blended broadly into the next, so no joint breaks a highlight, round
// boots, a full torso under a big rounded backpack and plain mittens.
double suit(const Vec3 &p)
{
    double d = 1e9;
    for (double side : {-1.0, 1.0}) {
        d = std::min(d, roundBox(p - Vec3{side * 10.0, -4.0, 58.5}, {7.0, 11.5, 4.5}, 4.4));
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 10.0, -1.0, 68.0}, {8.6, 9.5, 9.5}), 5.0);
        d = smoothUnion(d, roundCone(p, {side * 10.0, 0.0, 70.0}, {side * 10.4, -1.2, 100.0}, 8.4, 9.0), 6.0);
        d = smoothUnion(d, roundCone(p, {side * 10.4, -1.2, 100.0}, {side * 10.0, 0.0, 136.0}, 9.0, 11.2), 8.0);
    }
    // Torso, backpack and its top unit, a neck and collar.
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.0, 162.0}, {24.0, 16.0, 34.0}), 10.0);
    // Hips as wide as the thighs' tops, so these do not bulge out of the
    // torso's narrowing lower end as round knobs.
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.0, 137.0}, {22.5, 13.5, 15.0}), 8.0);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, 19.0, 170.0}, {18.0, 8.5, 27.0}, 7.5), 4.0);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, 18.0, 199.0}, {12.0, 6.5, 4.5}, 4.0), 3.0);
    // The collar's hole is filled up to the helmet, leaving no hollow under it.
    d = smoothUnion(d, roundCone(p, {0.0, 0.0, 186.0}, {0.0, 0.0, 200.0}, 12.0, 10.0), 4.0);
    d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 195.0}, 12.5, 3.4), 5.0);
    // Left arm hangs down; the right reaches to the pole. Both elbows stand
    // clear of the torso, so their blends leave no ring on its surface.
    d = smoothUnion(d, roundCone(p, {-21.0, 0.0, 184.0}, {-30.0, -3.0, 156.0}, 8.8, 7.6), 7.0);
    d = smoothUnion(d, roundCone(p, {-30.0, -3.0, 156.0}, {-30.0, -8.0, 131.0}, 7.6, 7.0), 4.0);
    d = smoothUnion(d, ellipsoid(p - Vec3{-29.6, -9.0, 122.5}, {6.0, 6.6, 8.4}), 4.0);
    const Vec3 hand{(poleX - standX) / slim, (poleY - standY) / slim, 158.0};
    d = smoothUnion(d, roundCone(p, {21.0, 0.0, 184.0}, {36.0, -8.0, 160.0}, 8.8, 7.6), 7.0);
    d = smoothUnion(d, roundCone(p, {36.0, -8.0, 160.0}, hand - Vec3{4.0, 0.0, 0.0}, 7.6, 7.0), 4.0);
    d = smoothUnion(d, ellipsoid(p - hand, {6.8, 6.8, 7.8}), 4.0);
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
// plane: a plain block capital M of thick straight strokes. It is mirror
// symmetric, so it reads the same from behind the flag.
double emblem(double u, double v)
{
    constexpr double halfWidth = 36.0;
    constexpr double halfHeight = 28.0;
    constexpr double leg = 12.5;
    constexpr double notch = -2.0;
    constexpr double stroke = 11.5;
    const double slope = (halfHeight - notch) / (halfWidth - leg);
    const double drop = stroke * std::sqrt(1.0 + slope * slope);
    const double legInner = halfHeight - drop;
    static const std::vector<std::array<double, 2>> outline{
        {-halfWidth, -halfHeight}, {-halfWidth + leg, -halfHeight}, {-halfWidth + leg, legInner},
        {0.0, notch - drop},       {halfWidth - leg, legInner},     {halfWidth - leg, -halfHeight},
        {halfWidth, -halfHeight},  {halfWidth, halfHeight},         {halfWidth - leg, halfHeight},
        {0.0, notch},              {-halfWidth + leg, halfHeight},  {-halfWidth, halfHeight}};
    return polygon(outline, u, v);
}

// The flag flies from the pole at an angle to the front, so it shows its
// face through every part of the turn, and falls in deep folds along its run.
constexpr double flagAngle = -0.9;
constexpr double foldDepth = 5.0;
// The emblem sits a little towards the free end, clear of the hand.
constexpr double emblemShift = 5.0;
// Long enough that the free end, whose folds swing out to nearly their
// full depth there, reaches flagEnd.
const double flagLength = (flagEnd - poleX + 0.9 * foldDepth * std::sin(flagAngle)) / std::cos(flagAngle);

double flag(const Vec3 &world)
{
    const Vec3 p = world - Vec3{poleX, poleY, 0.0};
    double d = segment(p, {0.0, 0.0, baseTop - 2.0}, {0.0, 0.0, poleTop - 4.0}, 2.2);
    d = std::min(d, sphere(p - Vec3{0.0, 0.0, poleTop - 3.6}, 3.6));
    const double c = std::cos(flagAngle), s = std::sin(flagAngle);
    const double along = c * p.x + s * p.y;
    const double across = -s * p.x + c * p.y;
    // Far from the cloth its box, in the cloth's own frame, bounds it well
    // enough and spares the folds and emblem.
    const double clothBound = boxDistance({along, across, p.z}, {-2.0, -foldDepth - 6.0, flagBottom - 8.0},
                                          {flagLength + 2.0, foldDepth + 6.0, flagTop + 8.0});
    if (clothBound > 2.0)
        return std::min(d, clothBound);
    const double run = std::max(along, 0.0);
    const double grow = std::min(run / 18.0, 1.0);
    const double wave = foldDepth * std::sin(run * 0.1 - (p.z - flagBottom) * 0.02) * grow;
    const double rise = 3.0 * std::sin(run * 0.1 + 1.0) * grow - 0.0004 * run * run;
    const double u = along - 0.5 * flagLength;
    const double v = p.z - rise - 0.5 * (flagBottom + flagTop);
    const double sheet = std::max(std::abs(u) - 0.5 * flagLength + 1.0, std::abs(v) - 0.5 * (flagTop - flagBottom) + 1.0);
    // The folds stretch space; the factor keeps the field a bound.
    d = std::min(d, extrude(sheet, across - wave, 0.7) / 1.45 - 1.0);
    // The emblem swells from the cloth into a rounded cushion, so its whole
    // face catches the reflections, not just its rim; the swell's slope of
    // up to 0.8 widens the bound.
    const double e = std::max(emblem(u - emblemShift, v), sheet);
    const double rim = std::clamp(-e / 6.0, 0.0, 1.0);
    const double swell = 0.7 + 3.2 * rim * rim * (3.0 - 2.0 * rim);
    d = std::min(d, extrude(e, across - wave, swell) / (1.45 * 1.3) - 1.0);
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
    const double bound = boxDistance(p, {-16.0, -114.0, 50.0}, {115.0, 20.0, 298.0});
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
    meshkit::Mesh figure = meshkit::meshSdf(figureField, {{-17.0, -115.0, 49.0}, {116.0, 21.0, 299.0}}, 0.68);
    shapes::dropSpecks(figure, 0.5);
    mesh.append(figure);
    return mesh;
}

} // namespace models
