#include "../meshcheck.h"
#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace sdf;

namespace {

// The wood ends just below the fragment stage's threshold of 41 and the gold
// stem starts just above it, so no strip of the stem takes the wood.
constexpr double baseTop = 40.98;
constexpr double goldBottom = 41.02;
constexpr double topZ = 150.0;
constexpr double stemBottom = 39.0;
constexpr double knopZ = 70.0;

// The wreath is a big round horseshoe whose branches rise from a bow at the
// bottom and almost meet at the top, carried on a stem above the wood.
constexpr double centreZ = 124.0;
constexpr double semiX = 30.0;
constexpr double semiZ = 22.0;
constexpr double tipAngle = 70.0 * M_PI / 180.0;
// The wreath stands across the plinth's diagonal, where the box is widest, and
// faces the three-quarter view, so the front, side and back views all see it
// at 45 degrees as a round ring, never edge-on.
constexpr double facingAngle = -45.0 * M_PI / 180.0;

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
    double bend;  // sideways curve of the tip, as a share of the length
    Vec3 centre;  // with reach, a sphere holding the whole leaf
    double reach;
};

// A pointed laurel leaf: a lens of two circular arcs, folded along its
// midrib and curled at the tip, with rounded edges.
double leaf(const Leaf &l, const Vec3 &p)
{
    const Vec3 local = l.frame.toLocal(p);
    const double t = local.x / l.length;
    // The leaf bends sideways along its length, tip curving towards the
    // branch's tip.
    const Vec3 q{local.x, local.y - l.bend * l.length * t * t, local.z};
    // Folded along the midrib, so the two halves catch the light apart.
    const double w = q.z + 0.12 * q.y * q.y / l.halfWidth + 0.22 * std::sqrt(q.y * q.y + 0.09) - 0.9 * t * t;
    const double radius = (l.length * l.length / 4.0 + l.halfWidth * l.halfWidth) / (2.0 * l.halfWidth);
    const double offset = radius - l.halfWidth;
    const double lens = std::max(std::hypot(q.x - l.length / 2.0, q.y + offset) - radius,
                                 std::hypot(q.x - l.length / 2.0, q.y - offset) - radius);
    const double half = 0.5 * (1.0 - 0.4 * std::clamp(t, 0.0, 1.0));
    const double rounding = 0.3;
    return 0.8 * (extrude(lens + rounding, w, std::max(half - rounding, 0.02)) - rounding);
}

constexpr double firstAngle = -M_PI / 2.0 + 0.16;
constexpr int leafSteps = 20;

// A fixed pseudo-random value in 0..1 per leaf, so no two leaves match.
double jitter(int i, int k)
{
    const double s = std::sin(12.9898 * i + 78.233 * k) * 43758.5453;
    return s - std::floor(s);
}

// Leaves of the right branch, from its root to its tip: at each step one leaf
// spreading outward, one inward and one across the front or back, so they
// overlap like a real wreath's.
std::vector<Leaf> rightLeaves()
{
    std::vector<Leaf> leaves;
    for (int i = 0; i <= leafSteps; ++i) {
        const double angle = firstAngle + (tipAngle - firstAngle) * i / leafSteps;
        const Vec3 at = branchPoint(angle, 1.0);
        const Vec3 tangent = normalized(Vec3{-semiX * std::sin(angle), 0.0, semiZ * std::cos(angle)});
        const Vec3 outward = normalized(Vec3{std::cos(angle) / semiX, 0.0, std::sin(angle) / semiZ});
        const double size = 1.0 - 0.4 * i / leafSteps;
        const double alternate = i % 2 == 0 ? 1.0 : -1.0;
        struct Spread
        {
            double out, lean, twist;
        };
        const std::vector<Spread> spreads = i == leafSteps
            ? std::vector<Spread>{{0.55, 0.0, 0.0}}
            : std::vector<Spread>{{0.42, 0.3 * alternate, 0.35}, {-0.32, -0.3 * alternate, -0.25},
                                  {0.1, 0.9 * alternate, 0.7 * alternate}};
        for (std::size_t k = 0; k < spreads.size(); ++k) {
            const Spread &spread = spreads[k];
            const double vary = 0.85 + 0.3 * jitter(i, int(k));
            const Vec3 along = normalized(tangent * std::cos(spread.out) + outward * std::sin(spread.out)
                                          + Vec3{0.0, spread.lean, 0.0});
            const Vec3 across = normalized(cross(Vec3{0.0, -1.0, 0.0}, along));
            const Vec3 normal = cross(along, across);
            Leaf l;
            l.length = 18.0 * size * vary;
            l.halfWidth = 4.1 * size * (1.15 - 0.3 * jitter(int(k), i));
            l.bend = (spread.out > 0.0 ? -0.12 : 0.12) * (0.6 + 0.8 * jitter(i + 7, int(k)));
            l.angle = angle;
            l.frame = Frame{at + Vec3{0.0, spread.lean * 2.0, 0.0},
                            fromAxes(along, across * std::cos(spread.twist) + normal * std::sin(spread.twist),
                                     normal * std::cos(spread.twist) - across * std::sin(spread.twist))};
            l.centre = l.frame.origin + along * (l.length / 2.0);
            l.reach = l.length / 2.0 + 2.5;
            leaves.push_back(l);
        }
    }
    return leaves;
}

// The left spray is the right one seen in a mirror, so the ring stands
// symmetric about its bow.
std::vector<Leaf> mirrored(std::vector<Leaf> leaves)
{
    for (Leaf &l : leaves) {
        l.frame.origin.x = -l.frame.origin.x;
        for (double &axisX : l.frame.rotation.m[0])
            axisX = -axisX;
        l.centre.x = -l.centre.x;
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

// A ribbon bow tied where the two branches meet: two loops, a knot and
// two long tails falling past the stem.
double ribbon(const Vec3 &p)
{
    const Vec3 knot{0.0, -3.0, centreZ - semiZ + 0.5};
    const Vec3 q = p - knot;
    const double x = std::abs(q.x);
    // Each loop runs out in front and back behind, so the ribbon shows its
    // face as a wing that widens and lifts away from the knot.
    const double loop = extrude(ellipseDistance(x - 8.5, q.y, 8.0, 2.4) - 0.5, q.z - 1.0 - 0.3 * x, 1.4 + 0.17 * x) - 0.25;
    double d = roundBox(q, {3.4, 3.0, 3.8}, 1.5);
    d = smoothUnion(d, loop, 0.8);
    constexpr double tailLength = 50.0;
    // The tails' trigonometry is costly; far from their box they cannot
    // touch the blend.
    if (0.75 * boxDistance(q, {-19.0, -8.0, -tailLength - 1.0}, {19.0, 8.0, 1.0}) > d + 1.0)
        return d;
    const double fall = std::clamp(-q.z / tailLength, 0.0, 1.0);
    // Broad flat tails that spread apart as they fall and come forward off
    // the stem, with only a gentle flutter so they hang free instead of winding.
    const double centreX = 3.5 + 11.0 * fall;
    const double centreY = -2.5 * fall + 0.8 * fall * std::sin(fall * 6.0);
    const double twist = 0.35 * std::sin(fall * 4.5) * std::min(1.0, 3.0 * fall);
    const double halfWidth = 4.0 - 0.6 * fall;
    const double dx = x - centreX, dy = q.y - centreY;
    const double across = dx * std::cos(twist) + dy * std::sin(twist);
    const double through = dy * std::cos(twist) - dx * std::sin(twist);
    // Each end is cut into a swallowtail notch.
    const double end = -q.z - tailLength + 2.5 * std::max(0.0, 1.0 - std::abs(across) / halfWidth);
    const double strip = std::max(std::abs(across) - halfWidth, std::max(q.z, end));
    // The flutter and the notch stretch the field a little; 0.6 keeps it a bound.
    d = smoothUnion(d, 0.6 * (extrude(strip + 0.25, through, 0.4) - 0.25), 1.0);
    return d;
}

// How far the mesh reaches from the axis along x or y, either way.
double reachAcross(const meshkit::Mesh &mesh)
{
    const meshkit::Box box = meshkit::bounds(mesh);
    return std::max({-box.min.x, box.max.x, -box.min.y, box.max.y});
}

// Scales the mesh across the axis, leaving its heights as they are.
void scaleAcross(meshkit::Mesh &mesh, double factor)
{
    shapes::transform(mesh, [factor](const meshkit::Vec3 &p) {
        return meshkit::Vec3{p.x * factor, p.y * factor, p.z};
    });
}

meshkit::Mesh wreath()
{
    const std::vector<Leaf> right = rightLeaves();
    const std::vector<Leaf> left = mirrored(right);
    const meshkit::Sdf field = [right, left](const Vec3 &p) {
        // A stem rising from a broad flared socket on the wood, with a
        // turned knop half way up and a knot where the branches meet.
        double d = roundCone(p, {0.0, 0.0, stemBottom}, {0.0, 0.0, centreZ - semiZ}, 3.0, 1.8);
        d = smoothUnion(d, roundCone(p, {0.0, 0.0, stemBottom}, {0.0, 0.0, 51.0}, 10.0, 3.0), 2.5);
        d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 42.6}, 9.6, 1.2), 0.6);
        d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 0.0, knopZ}, {5.0, 5.0, 6.0}), 2.5);
        d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, knopZ - 6.2}, 3.4, 0.9), 0.6);
        d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, knopZ + 6.2}, 3.2, 0.9), 0.6);
        if (p.z < centreZ - semiZ + 14.0) {
            d = smoothUnion(d, ribbon(p), 0.6);
            // The branches' cut ends cross below the bow.
            for (const double side : {-1.0, 1.0})
                d = smoothUnion(d, roundCone(p, branchPoint(-M_PI / 2.0 + 0.2, side),
                                             {-side * 7.0, side * 0.9, centreZ - semiZ - 6.5}, 1.8, 1.1), 0.6);
        }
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
    meshkit::Mesh mesh = meshkit::meshSdf(field, {{-41.0, -15.5, goldBottom}, {41.0, 15.5, topZ + 6.0}}, 0.36);
    shapes::dropSpecks(mesh, 0.5);
    shapes::stretchTopTo(mesh, topZ);
    // Turned to its facing, then drawn in across so it stays inside the box.
    const double c = std::cos(facingAngle), s = std::sin(facingAngle);
    shapes::transform(mesh, [c, s](const meshkit::Vec3 &p) {
        return meshkit::Vec3{c * p.x - s * p.y, s * p.x + c * p.y, p.z};
    });
    scaleAcross(mesh, std::min(1.0, 26.4 / reachAcross(mesh)));
    return mesh;
}

// The plinth is turned through 45 degrees so its faces lie parallel
// to the wreath; its profile is drawn in the plinth's own frame.
shapes::Ring squareRing(double z, double halfWidth, double cornerRadius)
{
    std::vector<shapes::Point2> points = shapes::roundedSquare(halfWidth, cornerRadius, 12);
    const double c = std::cos(M_PI / 4.0), s = std::sin(M_PI / 4.0);
    for (shapes::Point2 &point : points)
        point = {c * point[0] - s * point[1], s * point[0] + c * point[1]};
    return {z, points};
}

// A plain square wooden plinth: a bevelled foot stepping in to a slim block
// whose faces lean in a little to catch the bright sky, and a moulded top
// edge. The foot's corners reach the middles of the box's sides.
meshkit::Mesh base()
{
    const double w = 19.6;
    meshkit::Mesh mesh = shapes::loft({squareRing(0.0, w - 0.5, 2.0),  squareRing(0.5, w, 2.5),
                                       squareRing(2.6, w, 2.5),        squareRing(3.1, w - 0.5, 2.0),
                                       squareRing(3.4, 18.2, 1.6),     squareRing(4.2, 17.0, 1.2),
                                       squareRing(31.6, 14.8, 1.2),    squareRing(32.4, 15.4, 1.8),
                                       squareRing(33.4, 15.8, 2.2),    squareRing(34.8, 15.8, 2.2),
                                       squareRing(35.8, 15.3, 1.7),    squareRing(36.6, 14.5, 0.9),
                                       squareRing(37.4, 14.1, 0.9),    squareRing(39.8, 14.1, 0.9),
                                       squareRing(baseTop, 13.2, 0.8)});
    // The corners' rounding decides the reach; pull it to the box exactly.
    scaleAcross(mesh, 26.686 / reachAcross(mesh));
    return mesh;
}

} // namespace

meshkit::Mesh models::laurel()
{
    meshkit::Mesh mesh = base();
    mesh.append(wreath());
    return mesh;
}
