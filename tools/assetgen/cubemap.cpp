#include "cubemap.h"

#include "easing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cubemap {

namespace {

using Vec = std::array<double, 3>;

constexpr int width = 900;
constexpr int height = 680;
constexpr int tile = std::min(height / 3, width / 4);

double dot(const Vec &a, const Vec &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec normalised(const Vec &v)
{
    const double len = std::sqrt(dot(v, v));
    return {v[0] / len, v[1] / len, v[2] / len};
}

using easing::smoothstep;

// Soft-edged window: 1 inside [low, high], 0 beyond a margin of soft on either side.
double window(double x, double low, double high, double soft)
{
    return smoothstep(low - soft, low + soft, x) * (1.0 - smoothstep(high - soft, high + soft, x));
}

// Directions are in eye space: y up, the viewer looking along -z, so +z lies behind
// the viewer and is what surfaces facing the viewer reflect.
// A round soft light, full within inner and fading out by outer (radians off its axis).
struct Lamp
{
    Vec direction;
    double inner;
    double outer;
    double strength;
    Vec colour;
};

const Lamp lamps[] = {
    // Large key behind the viewer, which the faces turned to the viewer reflect. No brighter
    // than the strips, so a plinth corner facing the viewer does not stand out as a seam.
    {normalised({0.05, 0.05, 1.0}), 0.1, 1.0, 0.9, {1.0, 0.97, 0.92}},
    // Lit backdrop behind the award, which level tops and outlines reflect.
    {normalised({0.0, 0.4, -1.0}), 0.3, 0.8, 0.6, {1.0, 0.99, 0.97}},
};

// A tall strip light standing at the given azimuth (radians from +z towards +x),
// so round bodies turning under it carry a vertical highlight streak. Its brightness
// falls off broadly across and at its ends: a flat or slowly curving face sweeps its
// normal across the strip, and any edge a few degrees wide would draw a line on it.
struct Strip
{
    double azimuth;
    double core;    // radians across, either side, at full brightness
    double falloff; // radians across, either side, where the strip has faded out
    double bottom;  // elevations of its ends, radians
    double top;
    double strength;
    Vec colour;
};

// Near the sides, where a square plinth's faces reflect them when its corner faces the viewer.
const Strip strips[] = {
    {1.4, 0.04, 0.5, -0.6, 0.95, 0.9, {1.0, 0.97, 0.92}},  // right, warm white
    {-1.4, 0.04, 0.5, -0.6, 0.9, 0.8, {0.97, 0.98, 1.0}}, // left, neutral
};

double lamp(const Vec &d, const Lamp &l)
{
    const double angle = std::acos(std::clamp(dot(d, l.direction), -1.0, 1.0));
    return l.strength * (1.0 - smoothstep(l.inner, l.outer, angle));
}

double strip(const Vec &d, const Strip &s)
{
    const double across = std::asin(std::clamp(d[0] * std::cos(s.azimuth) - d[2] * std::sin(s.azimuth), -1.0, 1.0));
    const double facing = d[0] * std::sin(s.azimuth) + d[2] * std::cos(s.azimuth);
    const double elevation = std::asin(std::clamp(d[1], -1.0, 1.0));
    return s.strength * (1.0 - smoothstep(s.core, s.falloff, std::abs(across))) * window(elevation, s.bottom, s.top, 0.35)
           * smoothstep(0.0, 0.4, facing);
}

// Overhead softbox, leaning towards the viewer.
double overhead(const Vec &d)
{
    if (d[1] <= 0.0)
        return 0.0;
    return window(std::atan2(d[0], d[1]), -0.45, 0.45, 0.3) * window(std::atan2(d[2], d[1]), -0.3, 0.6, 0.3);
}

// Radiance seen along unit direction d: a dim studio whose floor brightens
// broadly towards straight down, lit by soft boxes with darker gaps between them.
Vec environment(const Vec &d)
{
    // No level line anywhere: the walls shade into the floor over a wide band,
    // and the floor stays light so a cup's lower half never reads as liquid.
    const double ground = 1.0 - smoothstep(-0.8, 0.35, d[1]);
    const double wall = 0.26 + 0.29 * ground;
    Vec c{wall, wall, wall * 1.02};
    const auto add = [&c](double light, const Vec &colour) {
        for (int k = 0; k < 3; ++k)
            c[k] += light * colour[k];
    };
    add(overhead(d), {1.0, 0.98, 0.95});
    for (const Lamp &l : lamps)
        add(lamp(d, l), l.colour);
    for (const Strip &s : strips)
        add(strip(d, s), s.colour);
    return c;
}

// The direction through face pixel (s, t) in 0..1 of the given cube face,
// as OpenGL's cube-map lookup maps it.
Vec faceDirection(int face, double s, double t)
{
    const double sc = 2.0 * s - 1.0;
    const double tc = 2.0 * t - 1.0;
    switch (face) {
    case 0: return {1.0, -tc, -sc};  // +X
    case 1: return {-1.0, -tc, sc};  // -X
    case 2: return {sc, 1.0, tc};    // +Y
    case 3: return {sc, -1.0, -tc};  // -Y
    case 4: return {sc, -tc, 1.0};   // +Z
    default: return {-sc, -tc, -1.0}; // -Z
    }
}

} // namespace

QImage make()
{
    struct Placement
    {
        int face;
        int x;
        int y;
    };
    // Where the cube map cuts each face from the cross.
    const Placement placements[] = {
        {0, width / 2, tile}, {1, 0, tile}, {2, tile, 0}, {3, tile, 2 * height / 3}, {4, tile, tile},
        {5, 3 * width / 4, tile},
    };
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (const Placement &p : placements)
        for (int y = 0; y < tile; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(p.y + y));
            for (int x = 0; x < tile; ++x) {
                const Vec c = environment(normalised(faceDirection(p.face, (x + 0.5) / tile, (y + 0.5) / tile)));
                // The lights reach white only where the curve has flattened: a clipped top
                // ending in a crease draws a line on a face that sweeps across it.
                const auto channel = [](double v) { return int(std::lround(255.0 * (1.0 - std::exp(-2.3 * v)) / (1.0 - std::exp(-2.3 * 1.3)))); };
                line[p.x + x] = qRgb(std::clamp(channel(c[0]), 0, 255), std::clamp(channel(c[1]), 0, 255),
                                     std::clamp(channel(c[2]), 0, 255));
            }
        }
    return image;
}

} // namespace cubemap
