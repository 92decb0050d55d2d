#ifndef NOISE_H
#define NOISE_H

#include <cstdint>

// Deterministic gradient noise for the procedural images: fixed seeds, no
// global state, so every run writes the same pixels.
namespace noise {

// 2D gradient noise in about -1..1 at tile coordinates u, v (one tile is
// 0..1), with periodX by periodY lattice cells per tile: it wraps at the
// tile's edges.
double tiled(double u, double v, int periodX, int periodY, std::uint32_t seed);

// Sum of octaves of tiled noise, each of doubled period and halved weight,
// scaled back to about -1..1.
double tiledFbm(double u, double v, int periodX, int periodY, int octaves, std::uint32_t seed);

// 3D gradient noise in about -1..1.
double solid(double x, double y, double z, std::uint32_t seed);

double solidFbm(double x, double y, double z, int octaves, std::uint32_t seed);

} // namespace noise

#endif
