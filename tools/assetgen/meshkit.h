#ifndef MESHKIT_H
#define MESHKIT_H

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Geometry toolkit of the asset generator: indexed triangle meshes whose
// shared corners are bit-identical, so the STL and buffer files derived
// from them are closed and smooth exactly where intended.
namespace meshkit {

struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct Box
{
    Vec3 min;
    Vec3 max;
};

struct Mesh
{
    std::vector<std::array<float, 3>> vertices;
    // Corner indices, counter-clockwise seen from outside.
    std::vector<std::array<std::uint32_t, 3>> triangles;

    // Adds another closed component (no boolean union).
    void append(const Mesh &other);
};

// Signed distance field: negative inside, positive outside.
using Sdf = std::function<double(const Vec3 &)>;

// Meshes the zero level set of sdf within box at the given voxel size:
// a closed, outward-facing surface.
Mesh meshSdf(const Sdf &sdf, const Box &box, double voxelSize);

// Surface of revolution about the z axis of a profile given as (r, z)
// points that start and end on the axis (r = 0), closed at both poles.
Mesh revolve(const std::vector<std::array<double, 2>> &profile, int segments);

// Scales each axis and moves the mesh so its bounding box is exactly target.
void fitToBox(Mesh &mesh, const Box &target);

} // namespace meshkit

#endif
