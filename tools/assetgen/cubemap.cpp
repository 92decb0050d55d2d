#include "cubemap.h"

#include "easing.h"
#include "noise.h"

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

struct Light
{
    Vec direction;
    double radius; // cosine falloff from full to none over this angle, radians
    double strength;
    Vec colour;
};

// Eye-space directions: y up, the viewer looking along -z, so +z lies behind
// the viewer and is what surfaces facing the viewer reflect.
const Light lights[] = {
    {normalised({0.15, 1.0, 0.35}), 0.55, 1.3, {1.0, 0.98, 0.94}},   // broad overhead softbox
    {normalised({0.85, 0.35, 0.55}), 0.30, 1.2, {1.0, 0.95, 0.86}},  // warm key, right behind the viewer
    {normalised({-0.8, 0.25, 0.6}), 0.22, 0.8, {0.86, 0.92, 1.0}},   // cool fill, left
    {normalised({-0.2, 0.35, -1.0}), 0.25, 0.9, {1.0, 1.0, 1.0}},    // rim light behind the model
    {normalised({0.6, 0.05, -0.8}), 0.12, 0.7, {1.0, 0.9, 0.75}},    // low window near the horizon
};

// Radiance seen along unit direction d.
Vec environment(const Vec &d)
{
    const double up = d[1];
    Vec c;
    if (up >= 0.0) {
        // Sky: bright haze at the horizon to a deeper grey-blue overhead.
        const double t = std::pow(up, 0.6);
        c = {0.78 - 0.38 * t, 0.80 - 0.33 * t, 0.84 - 0.22 * t};
        const double cloud = noise::solidFbm(d[0] * 3.0, d[1] * 3.0, d[2] * 3.0, 5, 7);
        const double haze = 0.10 * smoothstep(-0.2, 0.8, cloud) * (1.0 - t);
        c = {c[0] + haze, c[1] + haze, c[2] + haze};
        // Distant skyline of blocks whose height varies around the horizon, hazy and
        // soft-edged: a hard dark band across a cup reads as liquid in a glass.
        const double skyline = 0.05 + 0.07 * smoothstep(-0.3, 0.5, noise::solidFbm(d[0] * 2.5, 0.0, d[2] * 2.5, 2, 8));
        if (up < skyline) {
            const double edge = smoothstep(skyline - 0.03, skyline, up);
            const Vec building{0.46, 0.47, 0.50};
            c = {building[0] + (c[0] - building[0]) * edge, building[1] + (c[1] - building[1]) * edge,
                 building[2] + (c[2] - building[2]) * edge};
        }
    } else {
        // Floor: a neutral mid-grey ground with large tiles that brightens into a light
        // haze at the horizon, so a bowl's down-turned half shades off gradually
        // instead of ending in a dark level line like liquid in a glass.
        const double down = -up;
        const double fx = d[0] / down;
        const double fz = d[2] / down;
        const double tiles = (int(std::floor(fx * 1.5)) + int(std::floor(fz * 1.5))) & 1;
        const double texture = 0.03 * noise::solidFbm(fx * 2.0, 0.0, fz * 2.0, 4, 9);
        // Tiles fade with distance, where they would only alias.
        const double base = 0.32 + 0.02 * tiles * std::exp(-0.08 * std::hypot(fx, fz)) + texture;
        const double fog = std::exp(-2.5 * down);
        c = {base + (0.60 - base) * fog, base + (0.60 - base) * fog, base + (0.61 - base) * fog};
    }
    for (const Light &light : lights) {
        const double angle = std::acos(std::clamp(dot(d, light.direction), -1.0, 1.0));
        const double glow = light.strength * (1.0 - smoothstep(0.3 * light.radius, light.radius, angle));
        const double halo = 0.15 * light.strength * std::exp(-3.0 * angle / light.radius);
        for (int k = 0; k < 3; ++k)
            c[k] += (glow + halo) * light.colour[k];
    }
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
                // Soft shoulder so the lights saturate gently.
                const auto channel = [](double v) { return int(std::lround(255.0 * (1.0 - std::exp(-1.6 * v)) / (1.0 - std::exp(-1.6)))); };
                line[p.x + x] = qRgb(std::clamp(channel(c[0]), 0, 255), std::clamp(channel(c[1]), 0, 255),
                                     std::clamp(channel(c[2]), 0, 255));
            }
        }
    return image;
}

} // namespace cubemap
