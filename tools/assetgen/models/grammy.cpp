#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <cmath>
#include <vector>

using namespace sdf;

namespace {

constexpr double topZ = 181.559;
// The base's top stays clearly below the fragment stage's base threshold of
// 41 and the cabinet's underside clearly above it, so interpolation never
// puts a fragment of either on the wrong side; the gap between them lies
// under the cabinet's foot, out of sight.
constexpr double baseTop = 40.95;
constexpr double cabinetBottom = 41.05;
constexpr double baseHalfWidth = 62.071;
constexpr double boxTop = 62.0;

shapes::Ring squareRing(double z, double halfWidth, double cornerRadius)
{
    return {z, shapes::roundedSquare(halfWidth, cornerRadius, 10)};
}

// Square lacquered base with bevelled edges. Every ring's corner arcs share
// their centres, so the bevels keep one slope round the corners.
meshkit::Mesh base()
{
    const double w = baseHalfWidth;
    return shapes::loft({squareRing(0.0, w - 1.4, 3.0), squareRing(1.4, w, 4.4), squareRing(36.0, w, 4.4),
                         squareRing(37.0, w - 0.3, 4.1), squareRing(38.6, w - 1.7, 2.7),
                         squareRing(baseTop, w - 4.0, 0.4)});
}

// The gramophone's cabinet with a moulded foot and lid edge.
meshkit::Mesh cabinet()
{
    return shapes::loft({squareRing(cabinetBottom, 44.0, 2.0), squareRing(42.5, 44.0, 2.0), squareRing(43.5, 42.5, 1.5),
                         squareRing(58.5, 42.5, 1.5), squareRing(59.5, 44.0, 2.0), squareRing(61.2, 44.0, 2.0),
                         squareRing(boxTop, 43.2, 1.2)});
}

meshkit::Mesh platter()
{
    meshkit::Mesh mesh = meshkit::revolve({{0.0, 61.5}, {35.0, 61.5}, {35.0, 64.2}, {34.4, 64.8}, {0.0, 64.8}}, 256);
    mesh.append(meshkit::revolve({{0.0, 64.0}, {0.9, 64.0}, {0.9, 67.4}, {0.5, 67.9}, {0.0, 67.9}}, 64));
    return mesh;
}

// Horn path: a cubic curve from the tone arm's pivot at the cabinet's back
// corner, up and forward over the record.
const Vec3 hornPath[4] = {{33.0, 31.0, 72.0}, {40.0, 37.0, 104.0}, {24.0, 14.0, 138.0}, {2.0, -14.0, 158.0}};

Vec3 hornPoint(double t)
{
    const double u = 1.0 - t;
    return hornPath[0] * (u * u * u) + hornPath[1] * (3.0 * u * u * t) + hornPath[2] * (3.0 * u * t * t)
        + hornPath[3] * (t * t * t);
}

double hornRadius(double t)
{
    return 3.4 + 31.0 * std::pow(t, 2.0);
}

struct Horn
{
    std::vector<Vec3> points;
    std::vector<double> radii;
    Vec3 mouth;
    Vec3 axis; // outward at the mouth
};

Horn makeHorn()
{
    Horn horn;
    constexpr int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        horn.points.push_back(hornPoint(t));
        horn.radii.push_back(hornRadius(t));
    }
    horn.mouth = horn.points.back();
    horn.axis = normalized(horn.points[steps] - horn.points[steps - 1]);
    return horn;
}

// Flared horn as a thin shell, open at the mouth, with a rolled lip.
double horn(const Horn &h, const Vec3 &p)
{
    double solid = 1e9;
    for (std::size_t i = 0; i + 1 < h.points.size(); ++i)
        solid = std::min(solid, roundCone(p, h.points[i], h.points[i + 1], h.radii[i], h.radii[i + 1]));
    const double shell = std::abs(solid) - 0.75;
    const double beyond = dot(p - h.mouth, h.axis);
    double d = std::max(shell, beyond);
    // Lip: a ring round the mouth in the plane normal to the axis.
    const Vec3 q = p - h.mouth;
    const double along = dot(q, h.axis);
    const double radial = length(q - h.axis * along);
    d = smoothUnion(d, std::hypot(radial - h.radii.back(), along) - 1.1, 0.6);
    return d;
}

// Tone arm at the back corner, where the horn grows from its pivot: a pivot
// post with a counterweight behind it, a stout arm reaching over the platter
// and a head whose stylus rests on the record. Built at the front corner and
// turned half round.
double toneArm(const Vec3 &world)
{
    const Vec3 p{-world.x, -world.y, world.z};
    const Vec3 pivot{-33.0, -31.0, 71.0};
    double d = roundCone(p, {-33.0, -31.0, 61.0}, {-33.0, -31.0, 69.0}, 5.0, 3.8);
    d = smoothUnion(d, sphere(p - pivot, 4.0), 1.0);
    d = smoothUnion(d, roundCone(p, pivot, {-40.0, -38.0, 72.0}, 1.8, 1.8), 0.6);
    d = smoothUnion(d, roundCone(p, {-38.5, -36.5, 71.8}, {-41.0, -39.0, 72.1}, 3.4, 3.4), 0.5);
    d = smoothUnion(d, roundCone(p, pivot, {-12.0, -7.0, 71.0}, 2.4, 1.8), 0.8);
    d = smoothUnion(d, roundCone(p, {-12.0, -7.0, 71.0}, {-6.0, -2.5, 69.6}, 1.8, 1.5), 0.8);
    d = smoothUnion(d, roundBox(p - Vec3{-4.5, -1.5, 68.8}, {4.6, 2.8, 1.5}, 0.8), 0.8);
    d = smoothUnion(d, roundCone(p, {-3.0, -1.0, 67.6}, {-3.0, -1.0, 65.0}, 0.8, 0.35), 0.3);
    return d;
}

} // namespace

// Detail on the cabinet: a raised, framed panel on each face and the
// winding crank on the right.
double cabinetDetail(const Vec3 &p)
{
    double d = 1e9;
    for (int face = 0; face < 4; ++face) {
        const Vec3 q = rotationZ(-face * M_PI / 2.0) * p;
        const Vec3 panel = q - Vec3{42.5, 0.0, 51.0};
        double frame = roundBox(panel, {0.9, 34.0, 5.6}, 0.6);
        frame = smoothSubtraction(frame, roundBox(panel - Vec3{1.0, 0.0, 0.0}, {0.6, 31.5, 3.4}, 0.5), 0.3);
        d = std::min(d, frame);
    }
    d = std::min(d, segment(p, {43.0, -12.0, 51.0}, {50.0, -12.0, 51.0}, 1.4));
    d = smoothUnion(d, segment(p, {50.0, -12.0, 51.0}, {50.0, -12.0, 59.0}, 1.2), 0.6);
    d = smoothUnion(d, roundCone(p, {50.0, -12.0, 59.0}, {55.0, -12.0, 59.0}, 1.5, 1.8), 0.5);
    return d;
}

meshkit::Mesh models::grammy()
{
    const Horn h = makeHorn();
    meshkit::Mesh flare = meshkit::meshSdf([h](const Vec3 &p) { return horn(h, p); },
                                           {{-40.0, -52.0, 52.0}, {44.0, 44.0, 195.0}}, 0.6);
    // The horn sets the height: scale it about its root so its rim meets the
    // top of the box while the root stays inside the cabinet.
    shapes::scaleTopTo(flare, hornPath[0], topZ);
    meshkit::Mesh mesh = base();
    mesh.append(cabinet());
    mesh.append(platter());
    mesh.append(meshkit::meshSdf(toneArm, {{-2.0, -4.0, 60.0}, {46.0, 44.0, 78.0}}, 0.2));
    mesh.append(meshkit::meshSdf(cabinetDetail, {{-45.0, -45.0, 44.0}, {58.0, 45.0, 62.0}}, 0.45));
    mesh.append(flare);
    return mesh;
}
