#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <cmath>
#include <vector>

using namespace sdf;

namespace {

// Built z-up about the cup's axis at the origin, in the award's units, then
// turned y-up and moved onto the axis of its bounding box.
constexpr double axisX = -0.0065;
constexpr double axisDepth = 0.1895; // the axis lies at z = -axisDepth once turned y-up
constexpr double rim = 0.2794;

// A broad round foot, a slender stem with a knop and a deep bowl, hollow
// down to its floor; the bowl stays narrower than the foot so the handles'
// loops open wide beside it.
meshkit::Mesh cup()
{
    return meshkit::revolve(
        {{0.0, 0.001},     {0.3, 0.001},      {0.3155, 0.006},   {0.3175, 0.02},    {0.314, 0.034},
         {0.3, 0.042},     {0.27, 0.05},      {0.23, 0.062},     {0.185, 0.08},     {0.14, 0.105},
         {0.105, 0.135},   {0.08, 0.17},      {0.066, 0.22},     {0.057, 0.28},     {0.052, 0.35},
         {0.058, 0.37},    {0.078, 0.385},    {0.088, 0.4},      {0.078, 0.415},    {0.058, 0.43},
         {0.048, 0.45},    {0.046, 0.52},     {0.0475, 0.575},   {0.063, 0.61},     {0.088, 0.64},
         {0.123, 0.67},    {0.167, 0.72},     {0.207, 0.79},     {0.238, 0.87},     {0.26, 0.96},
         {0.273, 1.06},    {0.2785, 1.17},    {rim, 1.28},      {rim, 1.37},      {0.2785, 1.395},
         {0.2754, 1.41},   {0.2684, 1.41},    {0.2649, 1.4},     {0.2649, 1.3},     {0.2622, 1.18},
         {0.257, 1.07},    {0.2455, 0.97},    {0.2253, 0.88},    {0.1954, 0.8},     {0.1566, 0.74},
         {0.1126, 0.7},    {0.0616, 0.682},   {0.0, 0.678}},
        384);
}

// Centre line of the right handle in the x-z plane: from under the rim out
// to the widest point, down past the bowl and in to the top of the foot.
const std::vector<std::array<double, 2>> &handlePath()
{
    static const std::vector<std::array<double, 2>> path = [] {
        const std::vector<std::array<double, 2>> keys{{0.318, 1.345}, {0.34, 1.34}, {0.362, 1.29}, {0.374, 1.15},
                                                      {0.362, 0.97}, {0.326, 0.78}, {0.27, 0.58},  {0.2, 0.4},
                                                      {0.14, 0.24},  {0.112, 0.12}};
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

// The handles: broad, thick bands in the plane of their loop, widest where
// they leave the rim and narrowing towards the foot.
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
    const double halfWidth = 0.05 - 0.02 * bestT;
    const double halfDepth = 0.03 - 0.008 * bestT;
    const double rounding = 0.018;
    return extrude(best - halfWidth + rounding, p.y, halfDepth - rounding) - rounding;
}

} // namespace

meshkit::Mesh models::champion()
{
    meshkit::Mesh mesh = cup();
    mesh.append(meshkit::meshSdf(handles, {{-0.46, -0.04, 0.03}, {0.46, 0.04, 1.4}}, 0.0028));
    // z up to y up by a quarter turn about x, which keeps the triangles'
    // orientation, then onto the bounding box's axis.
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        return meshkit::Vec3{p.x + axisX, p.z, -p.y - axisDepth};
    });
    return mesh;
}
