/*
 * Builds triangle meshes from signed distance fields or from profiles turned about the z axis, and
 * stretches finished meshes to a given box. For a field, samples near the surface are gathered in
 * parallel, stored in an OpenVDB grid, given signs away from the surface and meshed at zero. Both
 * builders finish by welding and then turning the mesh outward if its volume is negative. Welding
 * compares exact bits, so whatever moves corners together has to run before it, and later steps
 * must keep equal corners bit-identical.
 */
#include "meshkit.h"

#include <openvdb/openvdb.h>
#include <openvdb/tools/SignedFloodFill.h>
#include <openvdb/tools/VolumeToMesh.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace meshkit {

namespace {

using Corner = std::array<float, 3>;
using Bits = std::array<std::uint32_t, 3>;

// Hashes exact bit patterns: corners are one vertex only when bit-identical.
struct BitsHash
{
    // Collisions cost only time, because the map still compares all three words.
    std::size_t operator()(const Bits &b) const
    {
        return std::size_t(b[0]) * 73856093u ^ std::size_t(b[1]) * 19349663u ^ std::size_t(b[2]) * 83492791u;
    }
};

// Comparing bits differs from comparing floats: 0.0 and -0.0 are equal as floats but count as two
// corners here.
Bits bitsOf(const Corner &c)
{
    Bits b;
    std::memcpy(b.data(), c.data(), sizeof b);
    return b;
}

// Sums six times the signed volume of the tetrahedra from the origin and divides once at the end.
// Positive means that the triangles face outward; an empty mesh gives zero and is not flipped.
double signedVolume(const Mesh &mesh)
{
    double volume = 0.0;
    for (const auto &t : mesh.triangles) {
        const Corner &a = mesh.vertices[t[0]];
        const Corner &b = mesh.vertices[t[1]];
        const Corner &c = mesh.vertices[t[2]];
        volume += double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1])
                - double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0])
                + double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]);
    }
    return volume / 6.0;
}

// Swapping two corners reverses each triangle's winding, and with it the normal and the sign of
// the volume.
void flip(Mesh &mesh)
{
    for (auto &t : mesh.triangles)
        std::swap(t[1], t[2]);
}

// Merges corners with bit-identical positions, drops triangles that lost a
// corner to the merge and vertices that no triangle uses.
void weld(Mesh &mesh)
{
    std::unordered_map<Bits, std::uint32_t, BitsHash> index;
    index.reserve(mesh.vertices.size());
    std::vector<std::uint32_t> remap(mesh.vertices.size());
    std::vector<Corner> vertices;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        // The first corner at a position supplies the vertex; later ones find its entry and only
        // record its index in remap.
        const auto [it, added] = index.emplace(bitsOf(mesh.vertices[i]), std::uint32_t(vertices.size()));
        if (added)
            vertices.push_back(mesh.vertices[i]);
        remap[i] = it->second;
    }
    std::vector<std::array<std::uint32_t, 3>> triangles;
    triangles.reserve(mesh.triangles.size());
    for (const auto &t : mesh.triangles) {
        const std::array<std::uint32_t, 3> r{remap[t[0]], remap[t[1]], remap[t[2]]};
        if (r[0] != r[1] && r[1] != r[2] && r[2] != r[0])
            triangles.push_back(r);
    }
    std::vector<std::uint32_t> used(vertices.size(), 0);
    for (const auto &t : triangles)
        for (const auto v : t)
            used[v] = 1;
    std::vector<Corner> kept;
    std::vector<std::uint32_t> newIndex(vertices.size());
    // Numbers the survivors by a running count: used flags 1, 0, 1 give new indices 0, 1, 1. The
    // entry of a dropped vertex is never read, as no triangle refers to it.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        newIndex[i] = std::uint32_t(kept.size());
        if (used[i])
            kept.push_back(vertices[i]);
    }
    for (auto &t : triangles)
        for (auto &v : t)
            v = newIndex[v];
    mesh.vertices = std::move(kept);
    mesh.triangles = std::move(triangles);
}

// Moves every vertex that lies within tolerance of an earlier one onto it, so
// that the weld merges them: the mesher leaves such near-twins where the field
// is exactly zero at a grid point, and they would form flat triangles.
void snapNearTwins(Mesh &mesh, double tolerance)
{
    using Cell = Bits;
    std::unordered_map<Cell, std::vector<std::uint32_t>, BitsHash> cells;
    cells.reserve(mesh.vertices.size());
    // Cells are one tolerance wide, so a twin lies in the same cell or one of its 26 neighbours.
    // Negative cells wrap to large unsigned values, and adding a wrapped -1 below still steps back
    // by one. The cell number must fit 32 bits, which at the tolerance meshSdf passes allows about
    // 214,000 voxels either side of the origin.
    const auto cellOf = [tolerance](const Corner &p) {
        return Cell{std::uint32_t(std::int32_t(std::floor(p[0] / tolerance))),
                    std::uint32_t(std::int32_t(std::floor(p[1] / tolerance))),
                    std::uint32_t(std::int32_t(std::floor(p[2] / tolerance)))};
    };
    for (std::uint32_t i = 0; i < mesh.vertices.size(); ++i) {
        Corner &p = mesh.vertices[i];
        const Cell cell = cellOf(p);
        bool snapped = false;
        for (int dz = -1; dz <= 1 && !snapped; ++dz)
            for (int dy = -1; dy <= 1 && !snapped; ++dy)
                for (int dx = -1; dx <= 1 && !snapped; ++dx) {
                    const auto found = cells.find(Cell{cell[0] + std::uint32_t(dx), cell[1] + std::uint32_t(dy),
                                                       cell[2] + std::uint32_t(dz)});
                    if (found == cells.end())
                        continue;
                    for (const std::uint32_t j : found->second) {
                        const Corner &q = mesh.vertices[j];
                        const double d = std::hypot(double(p[0]) - q[0], double(p[1]) - q[1], double(p[2]) - q[2]);
                        // Takes the first vertex found in range, which need not be the nearest.
                        // Copying all three floats makes the two bit-identical, as the weld
                        // requires.
                        if (d < tolerance) {
                            p = q;
                            snapped = true;
                            break;
                        }
                    }
                }
        // Only vertices that stayed put become targets, so snapping cannot creep along a chain.
        // With tolerance 1 and points at 0, 0.9 and 1.8, the second moves to 0 and the third
        // stays, being 1.8 away from it.
        if (!snapped)
            cells[cell].push_back(i);
    }
}

double length(const openvdb::Vec3s &v)
{
    return std::sqrt(double(v.x()) * v.x() + double(v.y()) * v.y() + double(v.z()) * v.z());
}

using Sample = std::pair<openvdb::Coord, float>;

// Evaluates the field only near the surface: a block is skipped when its
// centre lies farther from the surface than the block can reach, which holds
// for any field that underestimates or slightly overestimates distance.
void sampleBlock(const Sdf &sdf, double voxel, double band, const openvdb::Coord &origin, int size,
                 std::vector<Sample> &out)
{
    // Samples sit at offsets 0 to size - 1, so a block of 16 has its centre at 7.5.
    const double half = 0.5 * (size - 1);
    const Vec3 centre{(origin.x() + half) * voxel, (origin.y() + half) * voxel, (origin.z() + half) * voxel};
    // Half the block's diagonal, widened by 1.3 for fields that overestimate, plus the band. With
    // voxel 1 and band 3, a block of 16 reaches about 19.9. A field that exceeds the true distance
    // by more than that allowance can lose blocks that hold surface, leaving holes.
    const double reach = std::sqrt(3.0) * half * voxel * 1.3 + band;
    if (std::abs(sdf(centre)) > reach)
        return;
    // Blocks go from 16 to 8 to 4, and each child repeats the distance test, so empty space is
    // dropped early. Halving covers the whole block only while the size is even.
    if (size > 4) {
        const int h = size / 2;
        for (int dz = 0; dz < 2; ++dz)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    sampleBlock(sdf, voxel, band, origin.offsetBy(dx * h, dy * h, dz * h), h, out);
        return;
    }
    for (int k = 0; k < size; ++k)
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                const openvdb::Coord c = origin.offsetBy(i, j, k);
                const double d = sdf(Vec3{c.x() * voxel, c.y() * voxel, c.z() * voxel});
                // Points outside the band are left out; the grid's background value and the flood
                // fill stand in for them.
                if (std::abs(d) < band)
                    out.emplace_back(c, float(d));
            }
}

} // namespace

void Mesh::append(const Mesh &other)
{
    // Taken before the insertion: appended to a mesh of 8 vertices, triangle (0, 1, 2) becomes (8,
    // 9, 10). Corners shared by the two meshes are not merged.
    const auto offset = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    triangles.reserve(triangles.size() + other.triangles.size());
    for (const auto &t : other.triangles)
        triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
}

// The field must be negative inside the shape. It is called from several threads at once, so it
// must not change shared state without protection. The box and voxelSize share the field's units,
// and voxelSize must be positive.
Mesh meshSdf(const Sdf &sdf, const Box &box, double voxelSize)
{
    // Awards are made on parallel threads, so the library's set-up is guarded to run once, with
    // other callers waiting until it is done.
    static std::once_flag initialised;
    std::call_once(initialised, [] { openvdb::initialize(); });

    constexpr int blockSize = 16;
    const double halfWidth = 3.0;
    const double band = halfWidth * voxelSize;
    // Two voxels of margin put samples outside the box on every side, so that the surface can
    // close there. A box from 0 to 1 with voxel 0.1 gives the range -2 to 12.
    const openvdb::Coord lo(int(std::floor(box.min.x / voxelSize)) - 2, int(std::floor(box.min.y / voxelSize)) - 2,
                            int(std::floor(box.min.z / voxelSize)) - 2);
    const openvdb::Coord hi(int(std::ceil(box.max.x / voxelSize)) + 2, int(std::ceil(box.max.y / voxelSize)) + 2,
                            int(std::ceil(box.max.z / voxelSize)) + 2);
    // Both ends count: a span of 16 means 17 grid points and so needs two blocks.
    const int nx = (hi.x() - lo.x()) / blockSize + 1;
    const int ny = (hi.y() - lo.y()) / blockSize + 1;
    const int nz = (hi.z() - lo.z()) / blockSize + 1;

    // Clip the shape to the box, so a shape that leaves it still meshes closed.
    const Vec3 centre{(box.min.x + box.max.x) / 2.0, (box.min.y + box.max.y) / 2.0, (box.min.z + box.max.z) / 2.0};
    const Vec3 half{(box.max.x - box.min.x) / 2.0, (box.max.y - box.min.y) / 2.0, (box.max.z - box.min.z) / 2.0};
    // Signed distance to the box: q is negative on axes where the point lies within. For half size
    // 1 about the origin, x = 1.5 gives 0.5 and x = 0.8 gives -0.2. The maximum with the shape's
    // distance is their intersection.
    const Sdf clipped = [&sdf, centre, half](const Vec3 &p) {
        const double q[3] = {std::abs(p.x - centre.x) - half.x, std::abs(p.y - centre.y) - half.y,
                             std::abs(p.z - centre.z) - half.z};
        const double outside = std::sqrt(std::pow(std::max(q[0], 0.0), 2) + std::pow(std::max(q[1], 0.0), 2)
                                         + std::pow(std::max(q[2], 0.0), 2));
        const double boxDistance = outside + std::min(std::max({q[0], q[1], q[2]}), 0.0);
        return std::max(sdf(p), boxDistance);
    };

    // One list per block lets the tasks write without locks, and the grid is later filled in block
    // order, whichever thread finished first.
    std::vector<std::vector<Sample>> samples(std::size_t(nx) * ny * nz);
    tbb::parallel_for(std::size_t(0), samples.size(), [&](std::size_t b) {
        // Undoes b = bx + nx * (by + ny * bz): with nx 3 and ny 2, block 10 is (1, 1, 1).
        const int bx = int(b % nx);
        const int by = int((b / nx) % ny);
        const int bz = int(b / (std::size_t(nx) * ny));
        sampleBlock(clipped, voxelSize, band, lo.offsetBy(bx * blockSize, by * blockSize, bz * blockSize), blockSize,
                    samples[b]);
    });

    // The background equals the band, so unset points read as outside until the flood fill
    // corrects the interior.
    auto grid = openvdb::FloatGrid::create(float(band));
    grid->setTransform(openvdb::math::Transform::createLinearTransform(voxelSize));
    grid->setGridClass(openvdb::GRID_LEVEL_SET);
    auto accessor = grid->getAccessor();
    // Filled on one thread, since inserting into the tree through an accessor is not safe to do
    // concurrently.
    for (const auto &block : samples)
        for (const auto &[coord, value] : block)
            accessor.setValue(coord, value);
    samples.clear();
    // Spreads the sign inward from the band. Without it the deep interior would keep the positive
    // background, and the mesher could find a second surface along the band's inner edge.
    openvdb::tools::signedFloodFill(grid->tree());

    std::vector<openvdb::Vec3s> points;
    std::vector<openvdb::Vec3I> triangles;
    std::vector<openvdb::Vec4I> quads;
    // Isovalue 0 is the surface, and adaptivity 0 keeps the mesh at full resolution. The points
    // come back in world units through the transform set above.
    openvdb::tools::volumeToMesh(*grid, points, triangles, quads, 0.0, 0.0);

    Mesh mesh;
    mesh.vertices.reserve(points.size());
    for (const auto &p : points)
        mesh.vertices.push_back({p.x(), p.y(), p.z()});
    mesh.triangles.reserve(triangles.size() + 2 * quads.size());
    for (const auto &t : triangles)
        mesh.triangles.push_back({t[0], t[1], t[2]});
    // Split each quad along its shorter diagonal, the split that keeps the
    // two halves closest to the surface and away from slivers.
    for (const auto &q : quads) {
        // Both splits keep the quad's winding, so neighbouring triangles still agree on direction.
        if (length(points[q[0]] - points[q[2]]) <= length(points[q[1]] - points[q[3]])) {
            mesh.triangles.push_back({q[0], q[1], q[2]});
            mesh.triangles.push_back({q[0], q[2], q[3]});
        } else {
            mesh.triangles.push_back({q[0], q[1], q[3]});
            mesh.triangles.push_back({q[1], q[2], q[3]});
        }
    }
    snapNearTwins(mesh, 1e-4 * voxelSize);
    weld(mesh);
    if (signedVolume(mesh) < 0.0)
        flip(mesh);
    return mesh;
}

// Profile points are (radius, z) pairs, and the first and last become single poles. Four points
// and 8 segments give 2 rings, 18 vertices and 32 triangles.
Mesh revolve(const std::vector<std::array<double, 2>> &profile, int segments)
{
    if (profile.size() < 3 || segments < 3 || profile.front()[0] != 0.0 || profile.back()[0] != 0.0)
        throw std::invalid_argument("revolve: the profile must start and end on the axis");
    const int rings = int(profile.size()) - 2;
    Mesh mesh;
    mesh.vertices.push_back({0.0f, 0.0f, float(profile.front()[1])});
    for (int i = 1; i <= rings; ++i) {
        const auto &[r, z] = profile[std::size_t(i)];
        if (!(r > 0.0))
            throw std::invalid_argument("revolve: inner profile points must lie off the axis");
        for (int j = 0; j < segments; ++j) {
            const double angle = 2.0 * M_PI * j / segments;
            mesh.vertices.push_back({float(r * std::cos(angle)), float(r * std::sin(angle)), float(z)});
        }
    }
    const auto top = std::uint32_t(mesh.vertices.size());
    mesh.vertices.push_back({0.0f, 0.0f, float(profile.back()[1])});

    // Rings count from 1, because vertex 0 is the first pole. The modulo closes each ring on its
    // own first vertex: with 8 segments, at(2, 8) and at(2, 0) are both 9. A corner computed at a
    // full turn could differ by rounding and leave a gap.
    const auto at = [segments](int ring, int j) {
        return std::uint32_t(1 + (ring - 1) * segments + (j % segments));
    };
    for (int j = 0; j < segments; ++j)
        mesh.triangles.push_back({0, at(1, j + 1), at(1, j)});
    for (int i = 1; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            mesh.triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            mesh.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    for (int j = 0; j < segments; ++j)
        mesh.triangles.push_back({top, at(rings, j), at(rings, j + 1)});
    weld(mesh);
    // The winding above faces outward for a profile that runs upward in z; one that runs downward
    // comes out reversed and is turned here.
    if (signedVolume(mesh) < 0.0)
        flip(mesh);
    return mesh;
}

// Maps each axis on its own, so proportions change when the target's differ from the mesh's. For a
// range 0 to 2 sent to 10 to 20, 0.5 becomes 12.5.
void fitToBox(Mesh &mesh, const Box &target)
{
    if (mesh.vertices.empty())
        return;
    Corner lo = mesh.vertices.front();
    Corner hi = lo;
    for (const auto &v : mesh.vertices)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], v[a]);
            hi[a] = std::max(hi[a], v[a]);
        }
    const double tlo[3] = {target.min.x, target.min.y, target.min.z};
    const double thi[3] = {target.max.x, target.max.y, target.max.z};
    for (auto &v : mesh.vertices)
        for (int a = 0; a < 3; ++a) {
            const double extent = double(hi[a]) - lo[a];
            // The top of the range is assigned directly, as the formula could miss it by rounding;
            // at the bottom the offset is zero and the target is met anyway. On an axis without
            // extent every vertex takes this branch.
            if (v[a] == hi[a])
                v[a] = float(thi[a]);
            else if (extent > 0.0)
                v[a] = float(tlo[a] + (double(v[a]) - lo[a]) * (thi[a] - tlo[a]) / extent);
            else
                v[a] = float(tlo[a]);
            // No negative zeros: corners that belong together must be bit-identical.
            v[a] += 0.0f;
        }
}

} // namespace meshkit
