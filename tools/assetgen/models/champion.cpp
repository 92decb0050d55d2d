#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace sdf;

namespace {

using Path = std::vector<std::array<double, 2>>;

// Built z-up about the cup's axis at the origin, in the award's units, then
// turned y-up and moved onto the axis of its bounding box. The ears stand in
// the x-z plane, so they span the box's width.
constexpr double axisX = -0.0065;
constexpr double axisDepth = 0.1895; // the axis lies at z = -axisDepth once turned y-up

// Catmull-Rom curve through keys, steps points per span.
Path spline(const Path &keys, int steps)
{
    Path points;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto &p0 = keys[i == 0 ? 0 : i - 1];
        const auto &p1 = keys[i];
        const auto &p2 = keys[i + 1];
        const auto &p3 = keys[std::min(i + 2, keys.size() - 1)];
        for (int k = 0; k < steps; ++k) {
            const double t = double(k) / steps;
            std::array<double, 2> q;
            for (int c = 0; c < 2; ++c)
                q[c] = 0.5
                    * (2.0 * p1[c] + (-p0[c] + p2[c]) * t + (2.0 * p0[c] - 5.0 * p1[c] + 4.0 * p2[c] - p3[c]) * t * t
                       + (-p0[c] + 3.0 * p1[c] - 3.0 * p2[c] + p3[c]) * t * t * t);
            points.push_back(q);
        }
    }
    points.push_back(keys.back());
    return points;
}

// A broad, low foot in two steps rising in a dome to a short neck, then a
// short, quickly turning bowl whose upper side leans back to a waist, and a
// body flaring to a rolled lip. Below eye height the bowl thus mostly faces
// the sky rather than the dark floor; the shallow well hides below the lip.
meshkit::Mesh cup()
{
    Path profile{{0.0, 0.001},   {0.305, 0.001}, {0.3175, 0.012}, {0.3175, 0.03}, {0.307, 0.04},
                 {0.27, 0.047},  {0.262, 0.056}, {0.262, 0.07},   {0.252, 0.078}};
    const Path dome = spline({{0.252, 0.078}, {0.225, 0.094}, {0.18, 0.118}, {0.135, 0.146}, {0.108, 0.172},
                              {0.098, 0.19}},
                             8);
    profile.insert(profile.end(), dome.begin() + 1, dome.end());
    const Path neck{{0.106, 0.198}, {0.112, 0.208}, {0.106, 0.218}, {0.094, 0.224}};
    profile.insert(profile.end(), neck.begin(), neck.end());
    const Path body = spline({{0.094, 0.224}, {0.12, 0.232},  {0.148, 0.248}, {0.165, 0.272}, {0.172, 0.3},
                              {0.171, 0.335}, {0.164, 0.39},  {0.153, 0.46},  {0.143, 0.55},  {0.136, 0.65},
                              {0.132, 0.76},  {0.131, 0.86},  {0.135, 0.95},  {0.146, 1.05},  {0.162, 1.15},
                              {0.177, 1.23},  {0.188, 1.29},  {0.195, 1.33},  {0.198, 1.345}},
                             6);
    profile.insert(profile.end(), body.begin() + 1, body.end());
    const Path lip{{0.205, 1.362}, {0.213, 1.383}, {0.218, 1.398}, {0.216, 1.407}, {0.208, 1.41},
                   {0.199, 1.404}, {0.19, 1.382},  {0.184, 1.34},  {0.174, 1.29},  {0.15, 1.264},
                   {0.1, 1.25},    {0.0, 1.246}};
    profile.insert(profile.end(), lip.begin(), lip.end());
    return meshkit::revolve(profile, 384);
}

// Centre line of the right ear in the x-z plane: leaving the lip almost
// level, swinging far out in a broad shoulder and sweeping back down and in
// to the lower bowl just above the neck.
const Path &earPath()
{
    static const Path path = spline({{0.15, 1.322},  {0.21, 1.336},  {0.265, 1.343}, {0.314, 1.33},  {0.345, 1.288},
                                     {0.359, 1.2},   {0.358, 1.07},  {0.346, 0.93},  {0.32, 0.8},    {0.282, 0.68},
                                     {0.234, 0.58},  {0.19, 0.5},    {0.158, 0.43},  {0.14, 0.36}},
                                    14);
    return path;
}

// The right ear: a broad, thick band with rounded edges and gently swelling
// faces, its wide face towards the front so the loop reads open, the curved
// surfaces carrying highlights from every side. It narrows towards its foot.
double ear(const Vec3 &p)
{
    const Path &path = earPath();
    double best = 1e9;
    double bestT = 0.0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const double ax = path[i][0], az = path[i][1];
        const double dx = path[i + 1][0] - ax, dz = path[i + 1][1] - az;
        const double h = std::clamp(((p.x - ax) * dx + (p.z - az) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
        const double d = std::hypot(p.x - ax - dx * h, p.z - az - dz * h);
        if (d < best) {
            best = d;
            bestT = (i + h) / double(path.size() - 1);
        }
    }
    const double halfWidth = 0.066 - 0.03 * bestT * bestT;
    const double halfDepth = 0.04 - 0.012 * bestT;
    // The faces swell towards the middle of the band.
    const double across = std::min(best / halfWidth, 1.0);
    const double depth = halfDepth * (1.0 - 0.25 * across * across);
    const double rounding = 0.6 * halfDepth;
    const double qx = best - halfWidth + rounding;
    const double qy = std::abs(p.y) - depth + rounding;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - rounding;
}

} // namespace

meshkit::Mesh models::champion()
{
    meshkit::Mesh mesh = cup();
    const meshkit::Mesh rightEar = meshkit::meshSdf(ear, {{0.1, -0.05, 0.32}, {0.44, 0.05, 1.42}}, 0.0026);
    mesh.append(rightEar);
    // The left ear is the right one turned half round the axis.
    meshkit::Mesh leftEar = rightEar;
    shapes::transform(leftEar, [](const meshkit::Vec3 &p) { return meshkit::Vec3{-p.x, -p.y, p.z}; });
    mesh.append(leftEar);
    // z up to y up by a quarter turn about x, which keeps the triangles'
    // orientation, then onto the bounding box's axis.
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        return meshkit::Vec3{p.x + axisX, p.z, -p.y - axisDepth};
    });
    return mesh;
}
