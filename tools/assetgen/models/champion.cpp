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

// The ears stand in a plane turned this far from the x axis, so the turn
// shows them as open loops from the front and from the side alike.
constexpr double earAngle = 35.0 * M_PI / 180.0;

// A broad foot in three steps, a short stem with a knop at the waist and an
// urn-shaped cup swelling from the waist, drawing in to a neck and flaring out
// to its lip, fluted low down so the floor's reflection breaks into ribs. The well inside is
// shallow with a dished floor, which faces the bright sky instead of showing
// a dark pool through the mouth.
meshkit::Mesh cup()
{
    std::vector<std::array<double, 2>> profile{
        {0.0, 0.001},   {0.305, 0.001}, {0.3175, 0.012}, {0.3175, 0.03}, {0.306, 0.04},  {0.262, 0.046},
        {0.256, 0.056}, {0.256, 0.072}, {0.246, 0.08},   {0.2, 0.086},   {0.194, 0.096}, {0.194, 0.11},
        {0.184, 0.118}, {0.14, 0.13},   {0.1, 0.15},     {0.074, 0.18},  {0.062, 0.21},  {0.06, 0.24},
        {0.074, 0.252}, {0.088, 0.264}, {0.088, 0.276},  {0.074, 0.288}, {0.064, 0.3},   {0.066, 0.32}};
    // The urn in fine steps: swelling from the waist to a belly half way up,
    // whose shoulder faces the bright sky, then drawing in to a neck.
    for (int i = 1; i <= 40; ++i) {
        const double z = 0.32 + 1.0 * i / 40.0;
        const double t = (z - 0.32) / 1.0;
        const double swell = std::sin(M_PI / 2.0 * std::min(1.0, t / 0.48));
        const double neck = t > 0.48 ? 0.034 * std::pow(std::sin(M_PI / 2.0 * (t - 0.48) / 0.52), 1.5) : 0.0;
        profile.push_back({0.066 + 0.156 * swell - neck, z});
    }
    const std::vector<std::array<double, 2>> upper{
        {0.212, 1.35},  {0.222, 1.372}, {0.228, 1.392}, {0.228, 1.404}, {0.222, 1.41}, {0.212, 1.408},
        {0.2, 1.39},    {0.186, 1.34},  {0.178, 1.29},  {0.16, 1.262},  {0.1, 1.246},  {0.0, 1.242}};
    profile.insert(profile.end(), upper.begin(), upper.end());
    meshkit::Mesh mesh = meshkit::revolve(profile, 384);
    constexpr double fluteBottom = 0.34;
    constexpr double fluteTop = 0.72;
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        if (p.z <= fluteBottom || p.z >= fluteTop)
            return p;
        const double depth = 0.05 * std::sin(M_PI * (p.z - fluteBottom) / (fluteTop - fluteBottom));
        const double scale = 1.0 + depth * std::cos(16.0 * std::atan2(p.y, p.x));
        return meshkit::Vec3{p.x * scale, p.y * scale, p.z};
    });
    return mesh;
}

// Centre line of one ear in its own plane (distance from the axis, height):
// a huge loop leaving just under the lip, swinging far out beside the cup and
// sweeping back into the body low down near the waist.
const std::vector<std::array<double, 2>> &earPath()
{
    static const std::vector<std::array<double, 2>> path = [] {
        const std::vector<std::array<double, 2>> keys{{0.245, 1.33}, {0.3, 1.35}, {0.36, 1.352}, {0.42, 1.32},
                                                      {0.46, 1.22},  {0.47, 1.06}, {0.45, 0.9},  {0.4, 0.75},
                                                      {0.33, 0.62},  {0.25, 0.52}, {0.17, 0.47}, {0.1, 0.45}};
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

// One ear in its plane (x out from the axis, y across the plane): a broad,
// thin ribbon, widest round the top of the loop and narrowing to the waist.
double ear(const Vec3 &p)
{
    const auto &path = earPath();
    double best = 1e9;
    double bestT = 0.0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const double ax = path[i][0], az = path[i][1];
        const double bx = path[i + 1][0], bz = path[i + 1][1];
        const double dx = bx - ax, dz = bz - az;
        const double h = std::clamp(((p.x - ax) * dx + (p.z - az) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
        const double d = std::hypot(p.x - ax - dx * h, p.z - az - dz * h);
        if (d < best) {
            best = d;
            bestT = (i + h) / double(path.size() - 1);
        }
    }
    const double halfWidth = 0.058 - 0.026 * bestT;
    const double halfDepth = 0.015 - 0.003 * bestT;
    const double rounding = 0.009;
    return extrude(best - halfWidth + rounding, p.y, halfDepth - rounding) - rounding;
}

// Turns the mesh about the cup's axis by angle.
void turn(meshkit::Mesh &mesh, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    shapes::transform(mesh, [c, s](const meshkit::Vec3 &p) {
        return meshkit::Vec3{c * p.x - s * p.y, s * p.x + c * p.y, p.z};
    });
}

} // namespace

meshkit::Mesh models::champion()
{
    meshkit::Mesh mesh = cup();
    const meshkit::Mesh oneEar = meshkit::meshSdf(ear, {{0.05, -0.02, 0.36}, {0.53, 0.02, 1.44}}, 0.0026);
    for (const double angle : {earAngle, earAngle + M_PI}) {
        meshkit::Mesh placed = oneEar;
        turn(placed, angle);
        mesh.append(placed);
    }
    // z up to y up by a quarter turn about x, which keeps the triangles'
    // orientation, then onto the bounding box's axis.
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        return meshkit::Vec3{p.x + axisX, p.z, -p.y - axisDepth};
    });
    return mesh;
}
