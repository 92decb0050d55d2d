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
constexpr double radius = 4.05;
constexpr double centreZ = top - radius - 0.08;
constexpr double rib = 0.1;
constexpr double stripRadius = 4.35;
constexpr double stripHalfWidth = 1.0;

// Turned marble pedestal, low and light: a broad foot, then three steps
// tapering up to the gold neck, so it reads as a base and the globe above
// it carries the picture.
meshkit::Mesh pedestal()
{
    const double b = -13.288;
    const double r = 4.545;
    return meshkit::revolve({{0.0, b},           {r - 0.08, b},      {r, b + 0.08},      {r, b + 1.0},
                             {r - 0.1, b + 1.1}, {4.2, b + 1.2},     {3.9, b + 4.6},     {3.75, b + 4.75},
                             {3.4, b + 4.85},    {3.3, b + 5.0},     {2.8, b + 9.4},     {2.65, b + 9.55},
                             {2.35, b + 9.65},   {2.25, b + 9.8},    {1.6, b + 14.6},    {1.25, b + 15.2},
                             {1.0, pedestalTop}, {0.0, pedestalTop}},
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
    const double band = extrude(std::abs(s.z) - stripHalfWidth + 0.08, radial - stripRadius, 0.13 - 0.08) - 0.08;
    const double arc = std::atan2(s.y, s.x) * stripRadius;
    // Square sprocket holes through both edges, big enough to read from afar.
    const double spacing = 2.0 * M_PI * stripRadius / 40.0;
    const double cell = arc - spacing * std::round(arc / spacing);
    const double hole = std::max(std::abs(cell) - 0.17, std::abs(std::abs(s.z) - 0.75) - 0.13);
    const double frameSpacing = 4.0 * spacing;
    const double frameCell = arc - frameSpacing * (std::round(arc / frameSpacing - 0.5) + 0.5);
    const double frame = std::max({std::abs(frameCell) - 0.5 * frameSpacing + 0.14, std::abs(s.z) - 0.5,
                                   stripRadius + 0.06 - radial});
    return std::max({band, -hole, -frame});
}

meshkit::Mesh golden()
{
    const meshkit::Sdf field = [](const Vec3 &p) {
        const Vec3 q = p - Vec3{0.0, 0.0, centreZ};
        double d = sphere(q, radius);
        d = smoothUnion(d, ribs(q), 0.06);
        // Neck from the pedestal to the globe with a collar above the marble.
        d = smoothUnion(d, roundCone(p, {0.0, 0.0, 1.6}, {0.0, 0.0, centreZ - radius + 0.4}, 1.0, 0.6), 0.5);
        d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 2.7}, 1.05, 0.35), 0.25);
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
    meshkit::Mesh mesh = meshkit::meshSdf(field, {{-4.7, -4.7, goldBottom - lift}, {4.7, 4.7, top + 0.3}}, 0.055);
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
