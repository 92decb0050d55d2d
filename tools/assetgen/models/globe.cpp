#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

using namespace sdf;

namespace {

constexpr double top = 14.001;
// The marble pedestal ends just below the fragment stage's threshold of 2.2
// and the gold starts just above it, so no strip of gold takes the marble.
constexpr double pedestalTop = 2.19;
constexpr double goldBottom = 2.21;
constexpr double radius = 4.25;
// Meridians and parallels are low ridges: a thin tube sunk mostly into the
// sphere, so they read as fine engraved lines rather than hoops.
constexpr double ribTube = 0.08;
constexpr double ribRise = 0.045;
constexpr double centreZ = top - radius - ribRise;
// The film strip is a zone of a shell lying on the sphere, so it hugs the
// globe at every angle; its inner face sinks just below the surface.
constexpr double stripInner = radius - 0.02;
constexpr double stripOuter = radius + 0.2;
constexpr double stripHalfWidth = 1.0;
constexpr int sprockets = 40;

// Marble pedestal in the classical manner: a bevelled plinth on a second
// step, a slightly tapering shaft, a bevelled cap and a tapering drum under
// the gold neck, bevelled flat on top. Crisp steps make it read as cut stone.
meshkit::Mesh pedestal()
{
    const double b = -13.288;
    const double r = 4.545;
    return meshkit::revolve({{0.0, b},           {r - 0.08, b},      {r, b + 0.08},        {r, b + 1.0},
                             {r - 0.16, b + 1.16}, {3.85, b + 1.16}, {3.85, b + 1.9},      {3.72, b + 2.03},
                             {3.1, b + 2.03},    {2.85, b + 2.28},   {2.4, b + 11.8},      {2.7, b + 12.1},
                             {2.7, b + 12.75},   {2.55, b + 12.9},   {2.1, b + 12.9},      {1.88, pedestalTop - 0.24},
                             {1.64, pedestalTop}, {0.0, pedestalTop}},
                            256);
}

// Ribs along the meridians and parallels.
double ribs(const Vec3 &q)
{
    const double sunk = radius + ribRise - ribTube;
    double d = 1e9;
    for (int m = 0; m < 6; ++m) {
        const double angle = M_PI * m / 6.0;
        const double across = -std::sin(angle) * q.x + std::cos(angle) * q.y;
        const double inPlane = std::sqrt(std::max(dot(q, q) - across * across, 0.0));
        d = std::min(d, std::hypot(inPlane - sunk, across) - ribTube);
    }
    for (const double latitude : {-45.0, 0.0, 45.0}) {
        const double lat = latitude * M_PI / 180.0;
        d = std::min(d, torus(q - Vec3{0.0, 0.0, sunk * std::sin(lat)}, sunk * std::cos(lat), ribTube));
    }
    return d;
}

// A film strip wrapped round the globe at a tilt: a band with rounded edges,
// square sprocket holes through both edges and shallow frames between them.
double filmStrip(const Vec3 &q)
{
    const Vec3 s = rotationX(0.46) * (rotationZ(-1.29) * q);
    const double distance = length(s);
    const double mid = 0.5 * (stripInner + stripOuter);
    // Across the strip along the surface, so the edges stand square to it.
    const double across = radius * std::asin(std::clamp(s.z / std::max(distance, 1e-9), -1.0, 1.0));
    const double edge = 0.05;
    const double band = extrude(std::abs(across) - stripHalfWidth + edge, distance - mid,
                                0.5 * (stripOuter - stripInner) - edge)
                        - edge;
    const double arc = std::atan2(s.y, s.x) * mid;
    const double spacing = 2.0 * M_PI * mid / sprockets;
    const double cell = arc - spacing * std::round(arc / spacing);
    const double hole = std::max(std::abs(cell) - 0.16, std::abs(std::abs(across) - 0.74) - 0.12);
    const double frameSpacing = 4.0 * spacing;
    const double frameCell = arc - frameSpacing * (std::round(arc / frameSpacing - 0.5) + 0.5);
    const double frame = std::max({std::abs(frameCell) - 0.5 * frameSpacing + 0.12, std::abs(across) - 0.5,
                                   stripOuter - 0.05 - distance});
    return std::max({band, -hole, -frame});
}

meshkit::Mesh golden()
{
    const meshkit::Sdf field = [](const Vec3 &p) {
        const Vec3 q = p - Vec3{0.0, 0.0, centreZ};
        double d = sphere(q, radius);
        d = smoothUnion(d, ribs(q), 0.03);
        // Neck from the pedestal to the globe with a collar above the marble.
        d = smoothUnion(d, roundCone(p, {0.0, 0.0, 1.6}, {0.0, 0.0, centreZ - radius + 0.4}, 1.0, 0.6), 0.5);
        d = smoothUnion(d, torus(p - Vec3{0.0, 0.0, 2.7}, 1.05, 0.35), 0.25);
        return std::min(d, filmStrip(q));
    };
    // The meshing box cuts the neck flat at the gold's bottom.
    meshkit::Mesh mesh = meshkit::meshSdf(field, {{-4.7, -4.7, goldBottom}, {4.7, 4.7, top + 0.3}}, 0.047);
    shapes::dropSpecks(mesh, 1e-3);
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
