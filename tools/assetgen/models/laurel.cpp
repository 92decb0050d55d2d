#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <cmath>
#include <vector>

using namespace sdf;

namespace {

constexpr double kBaseTop = 40.7; // just below the fragment stage's wood threshold of 41
constexpr double kTop = 150.0;
constexpr double kStemBottom = 39.0;

// The wreath's branches follow an upright ellipse in the x-z plane.
constexpr double kCentreZ = 99.0;
constexpr double kSemiX = 17.0;
constexpr double kSemiZ = 46.0;
constexpr double kTipAngle = 66.0 * M_PI / 180.0;

Vec3 branchPoint(double angle, double side)
{
    return {side * kSemiX * std::cos(angle), 0.0, kCentreZ + kSemiZ * std::sin(angle)};
}

struct Leaf
{
    Frame frame;  // x along the leaf, y across it, z its normal
    double length;
    double halfWidth;
    Vec3 centre;  // for culling
    double reach; // bounding radius about centre
};

// A pointed laurel leaf: a lens of two circular arcs, cupped along its
// midrib and curled at the tip, with rounded edges.
double leaf(const Leaf &l, const Vec3 &p)
{
    const Vec3 q = l.frame.toLocal(p);
    const double t = q.x / l.length;
    const double w = q.z + 0.12 * q.y * q.y / l.halfWidth - 0.9 * t * t;
    const double radius = (l.length * l.length / 4.0 + l.halfWidth * l.halfWidth) / (2.0 * l.halfWidth);
    const double offset = radius - l.halfWidth;
    const double lens = std::max(std::hypot(q.x - l.length / 2.0, q.y + offset) - radius,
                                 std::hypot(q.x - l.length / 2.0, q.y - offset) - radius);
    const double half = 0.38 * (1.0 - 0.4 * std::clamp(t, 0.0, 1.0));
    const double rounding = 0.3;
    return 0.8 * (extrude(lens + rounding, w, std::max(half - rounding, 0.02)) - rounding);
}

std::vector<Leaf> makeLeaves()
{
    std::vector<Leaf> leaves;
    constexpr int pairs = 15;
    for (const double side : {-1.0, 1.0})
        for (int i = 0; i <= pairs; ++i) {
            const double angle = -M_PI / 2.0 + 0.18 + (kTipAngle + M_PI / 2.0 - 0.18) * i / pairs;
            const Vec3 at = branchPoint(angle, side);
            const Vec3 tangent = normalized(Vec3{-side * kSemiX * std::sin(angle), 0.0, kSemiZ * std::cos(angle)});
            const Vec3 outward = normalized(Vec3{side * std::cos(angle) / kSemiX, 0.0, std::sin(angle) / kSemiZ});
            const double size = 1.0 - 0.45 * i / pairs;
            const int count = i == pairs ? 1 : 2;
            for (int k = 0; k < count; ++k) {
                // Outer and inner leaves spread from the branch, alternately
                // in front of and behind the wreath's plane so they overlap.
                const double spread = count == 1 ? 0.0 : (k == 0 ? 0.75 : -0.6);
                const double lean = (k == 0 ? 0.35 : -0.35) * (i % 2 == 0 ? 1.0 : -1.0);
                Vec3 along = normalized(tangent * std::cos(spread) + outward * std::sin(spread) + Vec3{0.0, lean, 0.0});
                const Vec3 front{0.0, -1.0, 0.0};
                Vec3 across = normalized(cross(front, along));
                Vec3 normal = cross(along, across);
                // Twist each leaf a little about its midrib.
                const double twist = (k == 0 ? 0.35 : -0.25);
                const Vec3 a2 = across * std::cos(twist) + normal * std::sin(twist);
                const Vec3 n2 = normal * std::cos(twist) - across * std::sin(twist);
                Leaf l;
                l.length = 11.5 * size;
                l.halfWidth = 2.2 * size;
                l.frame = Frame{at + Vec3{0.0, lean * 1.2, 0.0}, fromAxes(along, a2, n2)};
                l.centre = l.frame.origin + along * (l.length / 2.0);
                l.reach = l.length / 2.0 + 1.5;
                leaves.push_back(l);
            }
        }
    return leaves;
}

double branches(const Vec3 &p)
{
    double d = 1e9;
    constexpr int steps = 40;
    for (const double side : {-1.0, 1.0})
        for (int i = 0; i < steps; ++i) {
            const double a0 = -M_PI / 2.0 + (kTipAngle + M_PI / 2.0) * i / steps;
            const double a1 = -M_PI / 2.0 + (kTipAngle + M_PI / 2.0) * (i + 1) / steps;
            const double r0 = 1.4 - 0.9 * i / steps;
            const double r1 = 1.4 - 0.9 * (i + 1) / steps;
            d = std::min(d, roundCone(p, branchPoint(a0, side), branchPoint(a1, side), r0, r1));
        }
    return d;
}

meshkit::Mesh wreath()
{
    const std::vector<Leaf> leaves = makeLeaves();
    const meshkit::Sdf field = [leaves](const Vec3 &p) {
        // Stem rising from the base, a collar where it leaves the wood and a
        // knot where the branches meet.
        double d = roundCone(p, {0.0, 0.0, kStemBottom}, {0.0, 0.0, kCentreZ - kSemiZ}, 4.2, 2.2);
        d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 42.6}, 4.6, 1.3), 0.8);
        d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.0, kCentreZ - kSemiZ + 0.5}, {3.6, 2.6, 3.0}), 1.0);
        d = smoothUnion(d, branches(p), 1.2);
        for (const Leaf &l : leaves) {
            if (length(p - l.centre) - l.reach > d + 1.0)
                continue;
            d = smoothUnion(d, leaf(l, p), 0.5);
        }
        return d;
    };
    meshkit::Mesh mesh = meshkit::meshSdf(field, {{-28.0, -8.0, kStemBottom - 2.0}, {28.0, 8.0, kTop + 6.0}}, 0.2);
    shapes::stretchTopTo(mesh, kTop);
    return mesh;
}

// Turned wooden base: a chamfered foot, an ogee, a gently tapering drum and
// a moulded top, all below the wood threshold.
meshkit::Mesh base()
{
    const double r = 26.686;
    return meshkit::revolve({{0.0, 0.0},   {r - 0.5, 0.0},  {r, 0.5},      {r, 3.0},      {r - 0.6, 3.6},
                             {24.6, 4.4},  {23.6, 5.6},     {23.0, 7.0},   {22.7, 8.6},   {22.8, 10.0},
                             {23.3, 10.8}, {23.3, 11.8},    {22.4, 12.6},  {21.6, 20.0},  {21.0, 30.0},
                             {20.8, 33.4}, {21.8, 34.4},    {22.3, 35.6},  {22.0, 37.0},  {21.0, 38.0},
                             {19.0, 39.0}, {15.5, 40.2},    {12.0, kBaseTop}, {0.0, kBaseTop}},
                            256);
}

} // namespace

meshkit::Mesh models::laurel()
{
    meshkit::Mesh mesh = base();
    mesh.append(wreath());
    return mesh;
}
