#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

using namespace sdf;

namespace {

// The block base spans 2 < z < 54; its name plates sit inside the sector
// the shader paints as metal, which takes its left side and the left of its
// front and back faces.
constexpr double baseTop = 54.0;
constexpr double baseFront = -113.2;
constexpr double baseBack = 67.0;
constexpr double baseLeft = -15.6;
constexpr double baseRight = 64.0;
// Where the astronaut stands and the flag pole rises; the hanging arm's
// elbow reaches the base's left edge.
constexpr double standX = 24.0;
constexpr double standY = -17.0;
constexpr double poleX = 53.0;
// The pole stands ahead of the astronaut, so the flag clears the helmet
// seen from the side.
constexpr double poleY = -28.0;
constexpr double poleTop = 296.0;
constexpr double flagBottom = 206.0;
constexpr double flagTop = 291.0;
constexpr double flagEnd = 113.8;

// The shader paints a metal band, 12 < z < 44, within the sector whose
// seams are the planes through the z axis at these angles; elsewhere the
// plinth is carbon.
constexpr double bandLow = 12.0;
constexpr double bandHigh = 44.0;
constexpr double frontSeam = 1.7 - M_PI;
constexpr double backSeam = 4.33 - M_PI;

// A shallow channel of round section along a line on a surface: across is
// the distance from the line, surface the surface's own field. 3.6 wide and
// 0.9 deep, it shades smoothly at the base's mesh size.
double channel(double across, double surface)
{
    return std::hypot(across, surface - 1.35) - 2.25;
}

// An engraved line of lettering on a name plate, from u0 to u1 at height v.
struct Stroke
{
    double v;
    double u0;
    double u1;
};

// A name plate raised on a face, in the face's (u, v) plane with out the
// height above it: a plate with chamfered edges whose face is sunk inside a
// rim and engraved with lines of lettering. The chamfers are 45 degrees,
// which mesh cleanly where vertical walls would alias.
double namePlate(double u, double v, double out, double halfU, double halfV, const std::vector<Stroke> &strokes)
{
    constexpr double height = 1.3;
    constexpr double rim = 2.2;
    constexpr double sunkFace = 0.8;
    const double outline = roundRect(u, v, halfU, halfV, 1.5);
    // Away from the plate its box is bound enough.
    double d = std::max({outline, out - height, -out - 1.0});
    if (d > 1.0)
        return d;
    d = std::max(d, (outline + out - height + 0.8) / std::sqrt(2.0));
    d = std::max(d, -std::max(sunkFace - out, (outline + rim + sunkFace - out) / std::sqrt(2.0)));
    for (const Stroke &s : strokes) {
        const double along = std::clamp(u, s.u0, s.u1);
        d = std::max(d, -channel(std::hypot(u - along, v - s.v), out - sunkFace));
    }
    return d;
}

// The lines of the long side's plate. The small front and back plates stay
// blank: on them a few short lines read as a glyph rather than as lettering.
const std::vector<Stroke> sideStrokes{
    {6.0, -42.0, 42.0}, {0.0, -30.0, -3.5}, {0.0, 3.5, 30.0}, {-6.0, -20.0, 20.0}};

// A clean plinth: the textured block on a plain metal skirt that reaches
// below the textured band, the band's edges and seams cut as channels so
// the metal reads as an inlay, and a name plate on each metal face.
double base(const Vec3 &p)
{
    // The block starts inside the skirt, whose top stays below the texture's
    // lower bound of z = 2.
    const Vec3 centre{0.5 * (baseLeft + baseRight), 0.5 * (baseFront + baseBack), 0.5 * (1.0 + baseTop)};
    const Vec3 half{0.5 * (baseRight - baseLeft) - 1.5, 0.5 * (baseBack - baseFront) - 1.5, 0.5 * (baseTop - 1.0)};
    const double block = roundBox(p - centre, half, 2.0);
    double d = block;
    for (double z : {bandLow, bandHigh})
        d = smoothSubtraction(d, channel(p.z - z, block), 0.5);
    const double bandMiddle = 0.5 * (bandLow + bandHigh);
    const double inBand = std::max(std::abs(p.z - bandMiddle) - 0.5 * (bandHigh - bandLow), 0.0);
    const double frontCut = std::sin(frontSeam) * p.x - std::cos(frontSeam) * p.y;
    const double backCut = std::sin(backSeam) * p.x - std::cos(backSeam) * p.y;
    d = smoothSubtraction(d, std::max(channel(std::hypot(frontCut, inBand), block), p.y), 0.5);
    d = smoothSubtraction(d, std::max(channel(std::hypot(backCut, inBand), block), -p.y), 0.5);
    d = std::min(d, roundBox(p - Vec3{centre.x, centre.y, -2.98}, {half.x + 1.5, half.y + 1.5, 4.88}, 1.2));
    // The front and back plates are centred between the block's left edge
    // and the seam, so each sits in the middle of its own metal field.
    const double frontFace = centre.y - half.y;
    const double backFace = centre.y + half.y;
    const double leftFace = centre.x - half.x;
    const double frontMiddle = 0.5 * (leftFace + frontFace * std::cos(frontSeam) / std::sin(frontSeam));
    const double backMiddle = 0.5 * (leftFace + backFace * std::cos(backSeam) / std::sin(backSeam));
    d = std::min(d, namePlate(p.x - frontMiddle, p.z - bandMiddle, frontFace - p.y, 10.0, 13.0, {}));
    d = std::min(d, namePlate(p.x - backMiddle, p.z - bandMiddle, p.y - backFace, 15.5, 13.0, {}));
    d = std::min(d, namePlate(centre.y - p.y, p.z - bandMiddle, leftFace - p.x, 58.0, 13.0, sideStrokes));
    return d;
}

// The suit is modelled about where the astronaut stands, z as in the model;
// the helmet is big against the body, as on a real bubble helmet.
constexpr double helmetZ = 226.0;
constexpr double helmetRadius = 24.0;

// A ring of the given radii about the axis through centre.
double ring(const Vec3 &p, const Vec3 &centre, const Vec3 &axis, double majorRadius, double minorRadius)
{
    const Vec3 q = p - centre;
    const double along = dot(q, axis);
    return std::hypot(length(q - axis * along) - majorRadius, along) - minorRadius;
}

// A limb from a to b whose joint at b is gathered into soft bellows: rings
// spaced about the joint, blended in so they swell rather than cut.
double foldedLimb(const Vec3 &p, const Vec3 &a, const Vec3 &b, double ra, double rb, int folds)
{
    double d = roundCone(p, a, b, ra, rb);
    const Vec3 axis = normalized(b - a);
    for (int i = 0; i < folds; ++i) {
        const double back = 5.5 * (i - 0.5 * (folds - 1));
        d = smoothUnion(d, ring(p, b - axis * back, axis, rb - 0.6, 2.0), 3.4);
    }
    return d;
}

// The round helmet: a large window in front framed by a raised gasket that
// follows the shell, and in it a flatter visor set back, so its reflections
// run broad and calm against the tightly curved shell; h is centred on it.
double helmet(const Vec3 &h)
{
    constexpr double windowX = 18.5;
    constexpr double windowZ = 15.0;
    const double r = length(h);
    double d = r - helmetRadius;
    d = smoothSubtraction(d, extrude(filledEllipse(h.x, h.z, windowX, windowZ), h.y + 21.0, 12.0), 0.6);
    // The visor's front lies 3.5 behind the shell's, its curve half as tight.
    const double visor = std::max({sphere(h - Vec3{0.0, 29.0, 0.0}, 29.0 + helmetRadius - 3.5),
                                   filledEllipse(h.x, h.z, windowX - 0.5, windowZ - 0.5), r - helmetRadius});
    d = std::min(d, visor);
    // The gasket: a round cord lying on the shell along the window's edge,
    // kept to the front half; its two gradients are near square to each
    // other, so 1.2 keeps a bound.
    const double cord = std::hypot(ellipseDistance(h.x, h.z, windowX + 1.0, windowZ + 1.0), r - helmetRadius - 0.8) - 3.4;
    return smoothUnion(d, std::max(cord, h.y + 2.0) / 1.2, 1.2);
}

// One leg; stride moves its foot forward (negative) or back, so the side
// view shows two legs in a relaxed stance rather than one column.
double leg(const Vec3 &p, double side, double stride)
{
    const Vec3 ankle{side * 15.0, stride, 74.0};
    const Vec3 knee{side * 15.5, -2.5 + 0.5 * stride, 104.0};
    // A chunky boot with a broad sole under a ribbed ankle.
    double d = roundBox(p - Vec3{side * 15.0, stride - 4.0, 58.5}, {9.5, 15.0, 6.5}, 5.0);
    d = smoothUnion(d, ellipsoid(p - Vec3{side * 15.0, stride - 1.0, 68.0}, {11.0, 12.0, 9.0}), 4.0);
    d = smoothUnion(d, ring(p, ankle, normalized(knee - ankle), 11.0, 2.2), 3.0);
    // Shin into a folded knee, thigh up to the hips.
    d = smoothUnion(d, foldedLimb(p, ankle, knee, 11.0, 12.3, 2), 4.0);
    d = smoothUnion(d, roundCone(p, knee, {side * 13.5, 0.0, 138.0}, 12.3, 14.0), 5.0);
    return d;
}

double arms(const Vec3 &p, const Vec3 &hand)
{
    double d = 1e9;
    // Left arm hangs down with the elbow a little bent.
    const Vec3 leftShoulder{-24.0, 0.0, 196.0};
    const Vec3 leftElbow{-27.5, -1.0, 166.0};
    const Vec3 leftWrist{-26.5, -9.0, 140.0};
    d = std::min(d, foldedLimb(p, leftShoulder, leftElbow, 11.5, 9.8, 2));
    d = smoothUnion(d, roundCone(p, leftElbow, leftWrist, 9.8, 8.6), 3.0);
    // Right arm bent at the elbow to grip the pole before the chest.
    const Vec3 rightShoulder{24.0, 0.0, 196.0};
    const Vec3 rightElbow{36.0, 8.0, 176.0};
    const Vec3 rightWrist = hand + Vec3{0.0, 4.0, 2.0};
    d = std::min(d, foldedLimb(p, rightShoulder, rightElbow, 11.5, 9.8, 2));
    d = smoothUnion(d, roundCone(p, rightElbow, rightWrist, 9.8, 8.6), 3.0);
    // Gauntlet cuffs; the left glove a flat mitten with its thumb forward,
    // the right a fist closed round the pole.
    const Vec3 leftPalm = leftWrist + Vec3{0.0, -2.0, -9.0};
    for (const auto &[wrist, palm] : {std::pair{leftWrist, leftPalm}, std::pair{rightWrist, hand}})
        d = smoothUnion(d, ring(p, wrist, normalized(wrist - palm), 8.6, 2.6), 1.5);
    d = smoothUnion(d, ellipsoid(p - leftPalm, {5.8, 7.8, 9.4}), 3.0);
    d = smoothUnion(d, roundCone(p, leftPalm + Vec3{1.5, -5.0, 3.0}, leftPalm + Vec3{1.0, -8.5, -2.5}, 2.8, 2.4), 1.5);
    d = smoothUnion(d, roundCone(p, hand - Vec3{0.0, 0.0, 5.0}, hand + Vec3{0.0, 0.0, 4.0}, 6.8, 7.4), 3.0);
    return d;
}

// A bulky suit: thick folded limbs, boots and gloves, a deep torso with a
// chest unit in front and a tall life-support pack behind.
double suit(const Vec3 &p, const Vec3 &hand)
{
    // Far above the legs their bound stands in, beyond every blend's reach.
    double d = p.z < 175.0 ? std::min(leg(p, -1.0, -5.0), leg(p, 1.0, 5.0)) : p.z - 155.0;
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.0, 140.0}, {24.5, 17.0, 16.0}), 7.0);
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.0, 172.0}, {26.0, 19.0, 36.0}), 10.0);
    // A waist ring: the suit's own surface swollen within a narrow band, so
    // it follows the body all round.
    d = smoothUnion(d, smoothIntersection(d - 1.8, std::abs(p.z - 152.0) - 2.6, 1.2), 1.0);
    // Chest unit and the hose connectors under it.
    d = smoothUnion(d, roundBox(p - Vec3{0.0, -19.0, 176.0}, {10.0, 4.0, 6.5}, 2.5), 2.0);
    for (double side : {-1.0, 1.0})
        d = smoothUnion(d, roundCone(p, {side * 7.5, -14.0, 159.0}, {side * 7.5, -21.0, 159.0}, 3.0, 2.6), 1.5);
    // Life-support pack, its back crossed by two grooves, and the unit on its top.
    d = smoothUnion(d, roundBox(p - Vec3{0.0, 25.0, 178.0}, {21.0, 12.0, 30.0}, 6.0), 4.0);
    for (double z : {166.0, 192.0})
        d = smoothSubtraction(d, roundBox(p - Vec3{0.0, 37.0, z}, {16.0, 1.6, 1.0}, 0.9), 0.6);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, 23.0, 214.0}, {16.0, 10.0, 6.0}, 4.5), 2.0);
    // Shoulders, collar and neck ring.
    for (double side : {-1.0, 1.0})
        d = smoothUnion(d, sphere(p - Vec3{side * 22.0, 0.0, 196.0}, 12.5), 6.0);
    d = smoothUnion(d, roundCone(p, {0.0, 0.0, 196.0}, {0.0, 0.0, 206.0}, 16.0, 14.0), 5.0);
    d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 205.0}, 15.5, 3.8), 2.0);
    const double armBound = boxDistance(p, {-42.0, -30.0, 118.0}, {52.0, 24.0, 212.0});
    return smoothUnion(d, armBound > 10.0 ? armBound : arms(p, hand), 6.0);
}

double astronaut(const Vec3 &world)
{
    const Vec3 p = world - Vec3{standX, standY, 0.0};
    const Vec3 hand{poleX - standX, poleY - standY, 160.0};
    const double body = suit(p, hand);
    const Vec3 h = p - Vec3{0.0, 0.0, helmetZ};
    const double head = length(h) > helmetRadius + 10.0 ? length(h) - helmetRadius - 5.0 : helmet(h);
    return smoothUnion(body, head, 2.0);
}

// The project's own emblem, raised boldly on the flag in the cloth's (u, v)
// plane: a plain block capital M of thick straight strokes. It is mirror
// symmetric, so it reads the same from behind the flag.
double emblem(double u, double v)
{
    constexpr double halfWidth = 27.0;
    constexpr double halfHeight = 26.0;
    constexpr double leg = 10.0;
    constexpr double notch = -1.5;
    constexpr double stroke = 9.0;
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

// The flag flies from the pole turned a little towards the front, so its
// face reads from the front and the three-quarter view alike; it falls in
// shallow folds along its run.
constexpr double flagAngle = -0.6;
constexpr double foldDepth = 3.5;
// Next to the pole the cloth first swings further forward, so the side
// view sees it broad rather than edge on.
constexpr double bendLength = 16.0;
constexpr double bendSlope = 0.55;
// The emblem sits towards the free end, on the cloth beyond the bend.
constexpr double emblemShift = 3.0;
// Long enough that the free end, whose folds swing out to nearly their
// full depth there, reaches flagEnd.
const double flagLength =
    (flagEnd - poleX + (0.9 * foldDepth - bendSlope * bendLength) * std::sin(flagAngle)) / std::cos(flagAngle);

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
    const double clothBound =
        boxDistance({along, across, p.z}, {-2.0, -foldDepth - bendSlope * bendLength - 8.0, flagBottom - 8.0},
                    {flagLength + 2.0, foldDepth + 6.0, flagTop + 8.0});
    if (clothBound > 2.0)
        return std::min(d, clothBound);
    const double run = std::max(along, 0.0);
    const double grow = std::min(run / 18.0, 1.0);
    // The bend eases from the pole's slope to the cloth's over about 8 units.
    const double bendRun = 0.5 * (run - std::hypot(run - bendLength, 8.0) + std::hypot(bendLength, 8.0));
    const double wave = foldDepth * std::sin(run * 0.1 - (p.z - flagBottom) * 0.02) * grow - bendSlope * bendRun;
    const double rise = 3.0 * std::sin(run * 0.1 + 1.0) * grow - 0.0004 * run * run;
    const double u = along - 0.5 * flagLength;
    const double v = p.z - rise - 0.5 * (flagBottom + flagTop);
    const double sheet = std::max(std::abs(u) - 0.5 * flagLength + 1.0, std::abs(v) - 0.5 * (flagTop - flagBottom) + 1.0);
    // The folds stretch space; the factor keeps the field a bound.
    d = std::min(d, extrude(sheet, across - wave, 0.7) / 1.45 - 1.0);
    // The emblem rises from the cloth on a steep bevel, whose edge catches
    // the light as a clean line round each stroke, to a gently domed face;
    // the bevel's slope of up to 1.7 widens the bound.
    const double e = std::max(emblem(u - emblemShift, v), sheet);
    const double bevel = std::clamp(-e / 2.0, 0.0, 1.0);
    const double swell = 0.7 + 2.2 * bevel * bevel * (3.0 - 2.0 * bevel) + 0.5 * std::clamp(-e / 6.0, 0.0, 1.0);
    d = std::min(d, extrude(e, across - wave, swell) / (1.45 * 2.0) - 1.0);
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
    const double bound = boxDistance(p, {-16.0, -114.0, 50.0}, {115.0, 30.0, 298.0});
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
    meshkit::Mesh figure = meshkit::meshSdf(figureField, {{-17.0, -115.0, 49.0}, {116.0, 31.0, 299.0}}, 0.7);
    shapes::dropSpecks(figure, 0.5);
    mesh.append(figure);
    return mesh;
}

} // namespace models
