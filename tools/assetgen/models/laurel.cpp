#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <cmath>
#include <vector>

using namespace sdf;

namespace {

// The wood ends just below the fragment stage's threshold of 41 and the gold
// stem starts just above it, so no strip of the stem takes the wood.
constexpr double baseTop = 40.98;
constexpr double goldBottom = 41.02;
constexpr double top = 150.0;
constexpr double stemBottom = 39.0;

// The wreath's branches follow an upright ellipse in the x-z plane.
constexpr double centreZ = 99.0;
constexpr double semiX = 19.9;
constexpr double semiZ = 46.0;
constexpr double tipAngle = 66.0 * M_PI / 180.0;

Vec3 branchPoint(double angle, double side)
{
    return {side * semiX * std::cos(angle), 0.0, centreZ + semiZ * std::sin(angle)};
}

struct Leaf
{
    Frame frame;  // x along the leaf, y across it, z its normal
    double length;
    double halfWidth;
    double angle; // where on its branch the leaf grows
    Vec3 centre;  // with reach, a sphere holding the whole leaf
    double reach;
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
    const double half = 0.5 * (1.0 - 0.4 * std::clamp(t, 0.0, 1.0));
    const double rounding = 0.3;
    return 0.8 * (extrude(lens + rounding, w, std::max(half - rounding, 0.02)) - rounding);
}

constexpr double firstAngle = -M_PI / 2.0 + 0.16;
constexpr int leafSteps = 25;

// Leaves of one branch, from its root to its tip: at each step one leaf
// spreading outward, one inward and one across the front or back, so they
// overlap like a real wreath's.
std::vector<Leaf> branchLeaves(double side)
{
    std::vector<Leaf> leaves;
    for (int i = 0; i <= leafSteps; ++i) {
        const double angle = firstAngle + (tipAngle - firstAngle) * i / leafSteps;
        const Vec3 at = branchPoint(angle, side);
        const Vec3 tangent = normalized(Vec3{-side * semiX * std::sin(angle), 0.0, semiZ * std::cos(angle)});
        const Vec3 outward = normalized(Vec3{side * std::cos(angle) / semiX, 0.0, std::sin(angle) / semiZ});
        const double size = 1.0 - 0.35 * i / leafSteps;
        const double alternate = i % 2 == 0 ? 1.0 : -1.0;
        struct Spread
        {
            double out, lean, twist;
        };
        const std::vector<Spread> spreads = i == leafSteps
            ? std::vector<Spread>{{0.0, 0.0, 0.0}}
            : std::vector<Spread>{{0.55, 0.3 * alternate, 0.35}, {-0.6, -0.3 * alternate, -0.25},
                                  {0.1, 0.75 * alternate, 0.6 * alternate}};
        for (const Spread &spread : spreads) {
            const Vec3 along = normalized(tangent * std::cos(spread.out) + outward * std::sin(spread.out)
                                          + Vec3{0.0, spread.lean, 0.0});
            const Vec3 across = normalized(cross(Vec3{0.0, -1.0, 0.0}, along));
            const Vec3 normal = cross(along, across);
            Leaf l;
            l.length = 14.5 * size;
            l.halfWidth = 3.6 * size;
            l.angle = angle;
            l.frame = Frame{at + Vec3{0.0, spread.lean * 1.2, 0.0},
                            fromAxes(along, across * std::cos(spread.twist) + normal * std::sin(spread.twist),
                                     normal * std::cos(spread.twist) - across * std::sin(spread.twist))};
            l.centre = l.frame.origin + along * (l.length / 2.0);
            l.reach = l.length / 2.0 + 1.5;
            leaves.push_back(l);
        }
    }
    return leaves;
}

// The branch's angle nearest to p, for picking the few parts worth evaluating.
double angleOf(const Vec3 &p)
{
    return std::atan2((p.z - centreZ) / semiZ, std::abs(p.x) / semiX);
}

double branch(const Vec3 &p, double side, double near)
{
    constexpr int steps = 48;
    double d = 1e9;
    for (int i = 0; i < steps; ++i) {
        const double a0 = -M_PI / 2.0 + (tipAngle + M_PI / 2.0) * i / steps;
        const double a1 = -M_PI / 2.0 + (tipAngle + M_PI / 2.0) * (i + 1) / steps;
        if (a1 < near - 0.6 || a0 > near + 0.6)
            continue;
        d = std::min(d, roundCone(p, branchPoint(a0, side), branchPoint(a1, side), 1.9 - 1.1 * i / steps,
                                  1.9 - 1.1 * (i + 1) / steps));
    }
    return d;
}

meshkit::Mesh wreath()
{
    const std::vector<Leaf> right = branchLeaves(1.0);
    const std::vector<Leaf> left = branchLeaves(-1.0);
    const meshkit::Sdf field = [right, left](const Vec3 &p) {
        // Stem rising from the base, a collar where it leaves the wood and a
        // knot where the branches meet.
        double d = roundCone(p, {0.0, 0.0, stemBottom}, {0.0, 0.0, centreZ - semiZ}, 4.2, 2.2);
        d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 42.6}, 4.6, 1.3), 0.8);
        d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.0, centreZ - semiZ + 0.5}, {3.6, 2.6, 3.0}), 1.0);
        // Only parts grown near p's place on the wreath can be near p: leaves
        // reach forward along the branch, so look further back than ahead.
        const double near = angleOf(p);
        for (const double side : {-1.0, 1.0}) {
            if (side * p.x < -10.0)
                continue;
            const double a = side * p.x < 0.0 ? -M_PI / 2.0 : near;
            d = smoothUnion(d, branch(p, side, a), 1.2);
            for (const Leaf &l : side > 0.0 ? right : left) {
                // A leaf this far away cannot lower the blend: its field,
                // at least 0.8 of the distance, stays beyond d + 0.5.
                if (l.angle < a - 1.0 || l.angle > a + 0.4 || length(p - l.centre) - l.reach > 1.25 * (d + 0.5))
                    continue;
                d = smoothUnion(d, leaf(l, p), 0.5);
            }
        }
        return d;
    };
    meshkit::Mesh mesh = meshkit::meshSdf(field, {{-28.0, -12.0, goldBottom}, {28.0, 12.0, top + 6.0}}, 0.33);
    shapes::dropSpecks(mesh, 0.5);
    shapes::stretchTopTo(mesh, top);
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
                             {19.0, 39.0}, {15.5, 40.2},    {12.0, baseTop}, {0.0, baseTop}},
                            256);
}

} // namespace

meshkit::Mesh models::laurel()
{
    meshkit::Mesh mesh = base();
    mesh.append(wreath());
    return mesh;
}
