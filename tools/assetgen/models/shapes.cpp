/*
 * Builds closed meshes from stacked outlines and adjusts finished meshes in place. Outlines run
 * counter-clockwise seen from above, and the loft relies on that order to turn its triangles
 * outward. The height fits measure the mesh's bounds once, then move its vertices through the
 * shared transform, leaving the triangles as they are. Specks are best dropped before a height
 * fit, as the wreath does, since a stray fragment above the model would otherwise set the measured
 * top.
 */
#include "shapes.h"

#include "../meshcheck.h"

#include <cmath>
#include <numeric>

namespace shapes {

// Rings must be given bottom to top, at least one of them, all with as many points as the first.
// Both caps are fans from a point on the z axis, so the end outlines must surround that axis.
meshkit::Mesh loft(const std::vector<Ring> &rings)
{
    meshkit::Mesh mesh;
    const std::size_t n = rings.front().points.size();
    mesh.vertices.push_back({0.0f, 0.0f, float(rings.front().z)});
    for (const Ring &ring : rings)
        for (const Point2 &p : ring.points)
            mesh.vertices.push_back({float(p[0]), float(p[1]), float(ring.z)});
    const auto top = std::uint32_t(mesh.vertices.size());
    mesh.vertices.push_back({0.0f, 0.0f, float(rings.back().z)});
    // Vertex 0 is the bottom centre, so ring points start at 1; the modulo joins the last point to
    // the first. With n = 52, point 52 of ring 1 wraps to index 53, that ring's first.
    const auto at = [n](std::size_t ring, std::size_t j) { return std::uint32_t(1 + ring * n + j % n); };
    for (std::size_t j = 0; j < n; ++j)
        mesh.triangles.push_back({0, at(0, j + 1), at(0, j)});
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (std::size_t j = 0; j < n; ++j) {
            mesh.triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            mesh.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    const std::size_t last = rings.size() - 1;
    for (std::size_t j = 0; j < n; ++j)
        mesh.triangles.push_back({top, at(last, j), at(last, j + 1)});
    return mesh;
}

std::vector<Point2> roundedRectangle(double halfX, double halfY, double cornerRadius, int pointsPerCorner)
{
    std::vector<Point2> points;
    const double innerX = halfX - cornerRadius;
    const double innerY = halfY - cornerRadius;
    const double centres[4][2] = {{innerX, innerY}, {-innerX, innerY}, {-innerX, -innerY}, {innerX, -innerY}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= pointsPerCorner; ++k) {
            // Corner c sweeps the quarter turn from c times 90 degrees, and the straight sides
            // arise between one corner's last point and the next one's first. Both ends are
            // included, so 12 per corner gives 52 points; 0 would divide by zero.
            const double angle = M_PI / 2.0 * (c + double(k) / pointsPerCorner);
            points.push_back({centres[c][0] + cornerRadius * std::cos(angle),
                              centres[c][1] + cornerRadius * std::sin(angle)});
        }
    return points;
}

std::vector<Point2> roundedSquare(double halfWidth, double cornerRadius, int pointsPerCorner)
{
    return roundedRectangle(halfWidth, halfWidth, cornerRadius, pointsPerCorner);
}

// Triangles keep their winding, so a map that mirrors would turn the surface inside out.
void transform(meshkit::Mesh &mesh, const std::function<meshkit::Vec3(const meshkit::Vec3 &)> &map)
{
    for (auto &v : mesh.vertices) {
        const meshkit::Vec3 p = map({v[0], v[1], v[2]});
        v = {float(p.x), float(p.y), float(p.z)};
    }
}

void stretchTopTo(meshkit::Mesh &mesh, double top)
{
    const meshkit::Box box = meshkit::bounds(mesh);
    // The bottom stays put and heights scale linearly: from 40..140 to a top of 150 the factor is
    // 1.1, taking 90 to 95. A mesh without height would divide by zero.
    const double scale = (top - box.min.z) / (box.max.z - box.min.z);
    transform(mesh, [&](const meshkit::Vec3 &p) {
        return meshkit::Vec3{p.x, p.y, box.min.z + (p.z - box.min.z) * scale};
    });
}

void liftTopTo(meshkit::Mesh &mesh, double top)
{
    const double shift = top - meshkit::bounds(mesh).max.z;
    transform(mesh, [&](const meshkit::Vec3 &p) { return meshkit::Vec3{p.x, p.y, p.z + shift}; });
}

void scaleTopTo(meshkit::Mesh &mesh, const meshkit::Vec3 &pivot, double top)
{
    // One factor serves all three axes, so proportions hold and the pivot stays fixed; its height
    // must differ from the mesh's top.
    const double scale = (top - pivot.z) / (meshkit::bounds(mesh).max.z - pivot.z);
    transform(mesh, [&](const meshkit::Vec3 &p) {
        return meshkit::Vec3{pivot.x + (p.x - pivot.x) * scale, pivot.y + (p.y - pivot.y) * scale,
                             pivot.z + (p.z - pivot.z) * scale};
    });
}

// Union-find groups triangles that share vertex indices; vertices merely at the same position do
// not connect.
void dropSpecks(meshkit::Mesh &mesh, double minVolume)
{
    std::vector<std::uint32_t> parent(mesh.vertices.size());
    std::iota(parent.begin(), parent.end(), 0u);
    const auto root = [&parent](std::uint32_t v) {
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    };
    for (const auto &t : mesh.triangles) {
        parent[root(t[1])] = root(t[0]);
        parent[root(t[2])] = root(t[0]);
    }
    // Each root sums the signed volumes of tetrahedra from the origin to its triangles. Single
    // terms mean little, but over a closed component they add up to its volume, negative when it
    // faces inward.
    std::vector<double> volume(mesh.vertices.size(), 0.0);
    for (const auto &t : mesh.triangles) {
        const auto &a = mesh.vertices[t[0]];
        const auto &b = mesh.vertices[t[1]];
        const auto &c = mesh.vertices[t[2]];
        volume[root(t[0])] += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1])
                               - double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0])
                               + double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]))
            / 6.0;
    }
    meshkit::Mesh kept;
    // Here -1 marks a vertex not yet copied, so shared vertices are copied once and those without
    // a kept triangle disappear.
    std::vector<std::int64_t> index(mesh.vertices.size(), -1);
    for (const auto &t : mesh.triangles) {
        // An inward-facing component is a hollow sealed inside the solid.
        if (volume[root(t[0])] < minVolume)
            continue;
        std::array<std::uint32_t, 3> corners;
        for (int k = 0; k < 3; ++k) {
            if (index[t[k]] < 0) {
                index[t[k]] = std::int64_t(kept.vertices.size());
                kept.vertices.push_back(mesh.vertices[t[k]]);
            }
            corners[k] = std::uint32_t(index[t[k]]);
        }
        kept.triangles.push_back(corners);
    }
    mesh = std::move(kept);
}

} // namespace shapes
