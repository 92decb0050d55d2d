#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <cmath>
#include <vector>

using namespace sdf;

namespace {

// Built z-up about the cup's axis at the origin, in the award's units, then
// turned y-up and moved onto the axis of its bounding box.
constexpr double kAxisX = -0.0065;
constexpr double kAxisDepth = 0.1895; // the axis lies at z = -kAxisDepth once turned y-up

// A broad, short stepped foot, a short stem with a knop and a tall cup that
// flares gently up to its rim, with a bead under a fluted lower body whose
// ribs break up the floor's dark reflection. Hollow down to a floor well
// inside, above the flutes.
meshkit::Mesh cup()
{
    std::vector<std::array<double, 2>> profile{
        {0.0, 0.001},   {0.305, 0.001}, {0.3175, 0.012}, {0.3175, 0.034}, {0.306, 0.044}, {0.262, 0.054},
        {0.256, 0.064}, {0.222, 0.072}, {0.17, 0.088},   {0.128, 0.11},   {0.1, 0.14},    {0.084, 0.17},
        {0.074, 0.2},   {0.08, 0.212},  {0.098, 0.224},  {0.102, 0.236},  {0.092, 0.248}, {0.078, 0.258},
        {0.076, 0.27},  {0.086, 0.3},   {0.106, 0.34},   {0.13, 0.39},    {0.155, 0.46},  {0.164, 0.492},
        {0.174, 0.5},   {0.175, 0.514}, {0.17, 0.522}};
    // The lower body in fine steps, so the flutes below stay smooth.
    for (int i = 0; i <= 20; ++i) {
        const double z = 0.55 + 0.38 * i / 20.0;
        profile.push_back({0.178 + 0.043 * std::sin(M_PI / 2.0 * (z - 0.55) / 0.38), z});
    }
    const std::vector<std::array<double, 2>> upper{
        {0.228, 1.08},  {0.233, 1.22},  {0.236, 1.3},    {0.244, 1.318},  {0.246, 1.37},  {0.25, 1.395},
        {0.248, 1.41},  {0.236, 1.41},  {0.228, 1.4},    {0.224, 1.3},    {0.219, 1.18},  {0.211, 1.05},
        {0.198, 0.94},  {0.16, 0.885},  {0.09, 0.865},   {0.0, 0.862}};
    profile.insert(profile.end(), upper.begin(), upper.end());
    meshkit::Mesh mesh = meshkit::revolve(profile, 384);
    constexpr double fluteBottom = 0.53;
    constexpr double fluteTop = 0.84;
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        if (p.z <= fluteBottom || p.z >= fluteTop)
            return p;
        const double depth = 0.045 * std::sin(M_PI * (p.z - fluteBottom) / (fluteTop - fluteBottom));
        const double scale = 1.0 + depth * std::cos(16.0 * std::atan2(p.y, p.x));
        return meshkit::Vec3{p.x * scale, p.y * scale, p.z};
    });
    return mesh;
}

// Centre line of the right handle in the x-z plane: a huge ear leaving the
// rim, standing far out beside the cup and curling back in just above the
// foot, so the loop is nearly as tall as the cup.
const std::vector<std::array<double, 2>> &handlePath()
{
    static const std::vector<std::array<double, 2>> path = [] {
        const std::vector<std::array<double, 2>> keys{{0.262, 1.345}, {0.3, 1.372}, {0.343, 1.36}, {0.37, 1.3},
                                                      {0.378, 1.19},  {0.374, 1.02}, {0.36, 0.85},  {0.332, 0.68},
                                                      {0.29, 0.53},   {0.23, 0.41},  {0.16, 0.33},  {0.1, 0.3}};
        // Catmull-Rom through the keys.
        std::vector<std::array<double, 2>> points;
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const auto &p0 = keys[i == 0 ? 0 : i - 1];
            const auto &p1 = keys[i];
            const auto &p2 = keys[i + 1];
            const auto &p3 = keys[std::min(i + 2, keys.size() - 1)];
            for (int k = 0; k < 12; ++k) {
                const double t = k / 12.0;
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
    }();
    return path;
}

// The handles: broad flat bands facing the front, widest across the top of
// the ear and narrowing towards the foot.
double handles(const Vec3 &p)
{
    const auto &path = handlePath();
    const double x = std::abs(p.x);
    double best = 1e9;
    double bestT = 0.0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const double ax = path[i][0], az = path[i][1];
        const double bx = path[i + 1][0], bz = path[i + 1][1];
        const double dx = bx - ax, dz = bz - az;
        const double h = std::clamp(((x - ax) * dx + (p.z - az) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
        const double d = std::hypot(x - ax - dx * h, p.z - az - dz * h);
        if (d < best) {
            best = d;
            bestT = (i + h) / double(path.size() - 1);
        }
    }
    const double halfWidth = 0.05 - 0.022 * bestT;
    const double halfDepth = 0.026 - 0.006 * bestT;
    const double rounding = 0.014;
    return extrude(best - halfWidth + rounding, p.y, halfDepth - rounding) - rounding;
}

} // namespace

meshkit::Mesh models::champion()
{
    meshkit::Mesh mesh = cup();
    mesh.append(meshkit::meshSdf(handles, {{-0.46, -0.04, 0.2}, {0.46, 0.04, 1.42}}, 0.0028));
    // z up to y up by a quarter turn about x, which keeps the triangles'
    // orientation, then onto the bounding box's axis.
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        return meshkit::Vec3{p.x + kAxisX, p.z, -p.y - kAxisDepth};
    });
    return mesh;
}
