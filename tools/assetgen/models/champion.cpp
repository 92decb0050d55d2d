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
constexpr double kRim = 0.3175;

// Foot, stem with a knop and a deep bowl, hollow down to its floor.
meshkit::Mesh cup()
{
    return meshkit::revolve(
        {{0.0, 0.001},    {0.2, 0.001},    {0.214, 0.008},  {0.216, 0.03},   {0.2, 0.042},   {0.165, 0.056},
         {0.125, 0.074},  {0.095, 0.1},    {0.074, 0.14},   {0.062, 0.2},    {0.055, 0.28},  {0.05, 0.35},
         {0.058, 0.37},   {0.078, 0.385},  {0.088, 0.4},    {0.078, 0.415},  {0.058, 0.43},  {0.048, 0.45},
         {0.046, 0.52},   {0.054, 0.575},  {0.072, 0.61},   {0.1, 0.64},     {0.14, 0.67},   {0.19, 0.72},
         {0.235, 0.79},   {0.27, 0.87},    {0.295, 0.96},   {0.31, 1.06},    {0.3165, 1.17}, {kRim, 1.28},
         {kRim, 1.37},    {0.3165, 1.395}, {0.313, 1.41},   {0.305, 1.41},   {0.301, 1.4},   {0.301, 1.3},
         {0.298, 1.18},   {0.292, 1.07},   {0.279, 0.97},   {0.256, 0.88},   {0.222, 0.8},   {0.178, 0.74},
         {0.128, 0.7},    {0.07, 0.682},   {0.0, 0.678}},
        384);
}

// Centre line of the right handle in the x-z plane: from under the rim out
// to the widest point, down past the bowl and in to the foot.
const std::vector<std::array<double, 2>> &handlePath()
{
    static const std::vector<std::array<double, 2>> path = [] {
        const std::vector<std::array<double, 2>> keys{{0.352, 1.335}, {0.385, 1.325}, {0.412, 1.26}, {0.424, 1.12},
                                                      {0.41, 0.95}, {0.37, 0.77},  {0.3, 0.57},  {0.21, 0.38},
                                                      {0.14, 0.22}, {0.12, 0.1}};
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

// The handles: flat bands, broad in the plane of their loop and thin towards
// the viewer, narrowing from the rim to the foot.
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
    const double halfWidth = 0.042 - 0.02 * bestT;
    const double halfDepth = 0.011;
    const double rounding = 0.009;
    return extrude(best - halfWidth + rounding, p.y, halfDepth - rounding) - rounding;
}

} // namespace

meshkit::Mesh models::champion()
{
    meshkit::Mesh mesh = cup();
    mesh.append(meshkit::meshSdf(handles, {{-0.46, -0.03, 0.05}, {0.46, 0.03, 1.4}}, 0.0028));
    // z up to y up by a quarter turn about x, which keeps the triangles'
    // orientation, then onto the bounding box's axis.
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        return meshkit::Vec3{p.x + kAxisX, p.z, -p.y - kAxisDepth};
    });
    return mesh;
}
