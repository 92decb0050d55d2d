/*
 * Builds gradient noise on an integer lattice: a corner's coordinates and the seed are hashed into
 * a gradient, the gradient is dotted with the offset from that corner, and the corner values are
 * blended with faded weights. The 2D form wraps its corner indices so the image tiles, while the
 * 3D form has no period. The Fbm functions sum octaves of these and divide by the total weight.
 * Nothing is stored between calls, so a result depends only on the arguments.
 */
#include "noise.h"

#include <cmath>

namespace noise {

namespace {

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t seed)
{
    // The products bind before the xors, and unsigned overflow just wraps. The shifts below carry
    // high bits down, which matters because gradient2 reads only the low 16.
    std::uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u ^ z * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double fade(double t)
{
    // Slope and curvature are both 0 at t = 0 and t = 1, so neighbouring cells join without a
    // crease.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

int wrap(int i, int period)
{
    // The remainder keeps the sign of i, so a negative one is lifted by a period: wrap(-1, 4)
    // turns -1 into 3. The period must be above 0.
    const int m = i % period;
    return m < 0 ? m + period : m;
}

double gradient2(std::uint32_t h, double dx, double dy)
{
    const double angle = (h & 0xFFFFu) * (2.0 * M_PI / 65536.0);
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

double gradient3(std::uint32_t h, double dx, double dy, double dz)
{
    // Twelve edge directions of a cube, as in improved Perlin noise.
    switch (h % 12) {
    case 0: return dx + dy;
    case 1: return -dx + dy;
    case 2: return dx - dy;
    case 3: return -dx - dy;
    case 4: return dx + dz;
    case 5: return -dx + dz;
    case 6: return dx - dz;
    case 7: return -dx - dz;
    case 8: return dy + dz;
    case 9: return -dy + dz;
    case 10: return dy - dz;
    default: return -dy - dz;
    }
}

} // namespace

double tiled(double u, double v, int periodX, int periodY, std::uint32_t seed)
{
    const double x = u * periodX;
    const double y = v * periodY;
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    const double fx = x - ix;
    const double fy = y - iy;
    const auto corner = [&](int cx, int cy) {
        // Only the hash sees wrapped indices; the offsets use the unwrapped cell. So u = 0 and u =
        // 1 meet the same gradients and the edges match.
        return gradient2(hash(std::uint32_t(wrap(ix + cx, periodX)), std::uint32_t(wrap(iy + cy, periodY)), 0, seed),
                         fx - cx, fy - cy);
    };
    const double sx = fade(fx);
    const double sy = fade(fy);
    // With unit gradients the blend peaks near 0.707, at a cell's centre when all four point
    // there; 1.4 brings that to about 0.99.
    return 1.4 * lerp(lerp(corner(0, 0), corner(1, 0), sx), lerp(corner(0, 1), corner(1, 1), sx), sy);
}

double tiledFbm(double u, double v, int periodX, int periodY, int octaves, std::uint32_t seed)
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        // Growing the periods while u and v stay put keeps whole cells in the tile, so the sum
        // still wraps: 4 becomes 8, then 16. The seed step gives each octave its own gradients.
        sum += weight * tiled(u, v, periodX << o, periodY << o, seed + std::uint32_t(o) * 101u);
        total += weight;
        weight *= 0.5;
    }
    // At least one octave is needed, as none would give 0 / 0.
    return sum / total * 1.6;
}

double solid(double x, double y, double z, std::uint32_t seed)
{
    // Floor, not a plain cast, keeps the offset in 0..1 below zero: x = -0.25 gives cell -1 and
    // offset 0.75.
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    const int iz = int(std::floor(z));
    const double fx = x - ix;
    const double fy = y - iy;
    const double fz = z - iz;
    const auto corner = [&](int cx, int cy, int cz) {
        return gradient3(hash(std::uint32_t(ix + cx), std::uint32_t(iy + cy), std::uint32_t(iz + cz), seed), fx - cx,
                         fy - cy, fz - cz);
    };
    const double sx = fade(fx);
    const double sy = fade(fy);
    const double sz = fade(fz);
    const double a = lerp(lerp(corner(0, 0, 0), corner(1, 0, 0), sx), lerp(corner(0, 1, 0), corner(1, 1, 0), sx), sy);
    const double b = lerp(lerp(corner(0, 0, 1), corner(1, 0, 1), sx), lerp(corner(0, 1, 1), corner(1, 1, 1), sx), sy);
    return lerp(a, b, sz);
}

double solidFbm(double x, double y, double z, int octaves, std::uint32_t seed)
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    double scale = 1.0;
    for (int o = 0; o < octaves; ++o) {
        // At whole-number coordinates each octave lands on a lattice point, where the noise is 0,
        // so the sum is 0 there too.
        sum += weight * solid(x * scale, y * scale, z * scale, seed + std::uint32_t(o) * 101u);
        total += weight;
        weight *= 0.5;
        scale *= 2.0;
    }
    return sum / total * 1.6;
}

} // namespace noise
