#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <cmath>

using namespace sdf;

namespace {

constexpr double top = 14.001;
// The marble pedestal ends just below the fragment stage's threshold of 2.2
// and the gold starts just above it, so no strip of gold takes the marble.
constexpr double pedestalTop = 2.19;
constexpr double goldBottom = 2.21;
constexpr double radius = 3.55;
constexpr double centreZ = top - radius - 0.08;
constexpr double rib = 0.1;
constexpr double stripRadius = 4.0;

// Turned marble pedestal: a stepped foot, an ogee, a slightly swelling
// column and a moulded capital.
meshkit::Mesh pedestal()
{
    const double b = -13.288;
    const double r = 4.545;
    return meshkit::revolve({{0.0, b},           {r - 0.08, b},       {r, b + 0.08},      {r, b + 0.85},
                             {r - 0.1, b + 0.95}, {4.05, b + 1.05},    {4.0, b + 1.5},     {3.85, b + 1.6},
                             {3.55, b + 1.8},    {3.25, b + 2.2},     {3.05, b + 2.7},    {2.95, b + 3.1},
                             {3.05, b + 3.3},    {3.05, b + 3.55},    {2.85, b + 3.7},    {2.7, b + 6.0},
                             {2.65, b + 9.0},    {2.6, b + 12.0},     {2.75, b + 12.3},   {2.75, b + 12.6},
                             {2.95, b + 12.8},   {3.15, b + 13.2},    {3.2, b + 13.8},    {3.05, b + 14.1},
                             {2.6, b + 14.6},    {2.1, b + 15.0},     {1.6, pedestalTop}, {0.0, pedestalTop}},
                            256);
}

// Ribs along the meridians and parallels, raised above the sphere.
double ribs(const Vec3 &q)
{
    double d = 1e9;
    for (int m = 0; m < 6; ++m) {
        const double angle = M_PI * m / 6.0;
        const double across = -std::sin(angle) * q.x + std::cos(angle) * q.y;
        const double inPlane = std::sqrt(std::max(dot(q, q) - across * across, 0.0));
        d = std::min(d, std::hypot(inPlane - radius, across) - rib);
    }
    for (const double latitude : {-45.0, 0.0, 45.0}) {
        const double lat = latitude * M_PI / 180.0;
        d = std::min(d, torus(q - Vec3{0.0, 0.0, radius * std::sin(lat)}, radius * std::cos(lat), rib));
    }
    return d;
}

// A ring of film strip round the globe, tilted: a band with rounded edges,
// perforations along both edges and shallow frames between them.
double filmStrip(const Vec3 &q)
{
    const Vec3 s = rotationX(0.42) * (rotationZ(-0.5) * q);
    const double radial = std::hypot(s.x, s.y);
    const double band = extrude(std::abs(s.z) - 0.95 + 0.08, radial - stripRadius, 0.11 - 0.08) - 0.08;
    const double arc = std::atan2(s.y, s.x) * stripRadius;
    const double spacing = 2.0 * M_PI * stripRadius / 48.0;
    const double cell = arc - spacing * std::round(arc / spacing);
    const double hole = std::max(std::abs(cell) - 0.13, std::abs(std::abs(s.z) - 0.72) - 0.11);
    const double frameSpacing = 4.0 * spacing;
    const double frameCell = arc - frameSpacing * (std::round(arc / frameSpacing - 0.5) + 0.5);
    const double frame = std::max({std::abs(frameCell) - 0.5 * frameSpacing + 0.12, std::abs(s.z) - 0.5,
                                   stripRadius + 0.05 - radial});
    return std::max({band, -hole, -frame});
}

meshkit::Mesh golden()
{
    const meshkit::Sdf field = [](const Vec3 &p) {
        const Vec3 q = p - Vec3{0.0, 0.0, centreZ};
        double d = sphere(q, radius);
        d = smoothUnion(d, ribs(q), 0.06);
        // Neck from the pedestal to the globe with a collar above the marble.
        d = smoothUnion(d, roundCone(p, {0.0, 0.0, 1.6}, {0.0, 0.0, centreZ - radius + 0.4}, 1.25, 0.55), 0.5);
        d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 2.75}, 1.3, 0.4), 0.25);
        d = std::min(d, filmStrip(q));
        // Three clasps hold the strip to the globe.
        for (int k = 0; k < 3; ++k) {
            const double angle = 2.0 * M_PI * k / 3.0 + 0.3;
            const Vec3 local{std::cos(angle), std::sin(angle), 0.0};
            const Vec3 world = (rotationZ(-0.5).transposed() * (rotationX(0.42).transposed() * local));
            d = smoothUnion(d, roundCone(q, world * (radius - 0.1), world * (stripRadius + 0.02), 0.22, 0.16), 0.1);
        }
        return d;
    };
    // The meshing box cuts the neck flat at the gold's bottom.
    const double lift = top - (centreZ + radius + rib);
    meshkit::Mesh mesh = meshkit::meshSdf(field, {{-4.4, -4.4, goldBottom - lift}, {4.4, 4.4, top + 0.3}}, 0.055);
    shapes::liftTopTo(mesh, top);
    return mesh;
}

} // namespace

meshkit::Mesh models::globe()
{
    meshkit::Mesh mesh = pedestal();
    mesh.append(golden());
    return mesh;
}
