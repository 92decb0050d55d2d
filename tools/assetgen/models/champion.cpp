#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

using namespace sdf;

namespace {

using Path = std::vector<std::array<double, 2>>;

// Built z-up about the cup's axis at the origin, in the award's units, then
// turned y-up and moved onto the axis of its bounding box. The ears are flat
// bands standing nearly in the x-z plane and span the box's width; the
// foot's depth sets the box's.
constexpr double axisX = -0.0065;
constexpr double axisDepth = 0.1895; // the axis lies at z = -axisDepth once turned y-up
constexpr double footRadius = 0.275;
constexpr double footDepth = 0.3175; // half the box's depth
constexpr double bodyStretch = 1.2; // depth over width of the body
constexpr double earTurn = 8.0 * M_PI / 180.0;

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

// Radius of a profile given by rising z at height z, by linear steps.
double radiusAt(const Path &path, double z)
{
    const auto above = std::find_if(path.begin(), path.end(), [z](const auto &q) { return q[1] >= z; });
    if (above == path.begin())
        return path.front()[0];
    if (above == path.end())
        return path.back()[0];
    const auto &a = *(above - 1);
    const auto &b = *above;
    return a[0] + (b[0] - a[0]) * (z - a[1]) / (b[1] - a[1]);
}

// Raises a half-round moulding on a profile of rising z: the points within
// halfHeight of z are replaced by an elliptic arc standing proud of them.
Path withMoulding(const Path &path, double z, double halfHeight, double proud)
{
    Path out;
    std::copy_if(path.begin(), path.end(), std::back_inserter(out),
                 [&](const auto &q) { return q[1] < z - halfHeight; });
    constexpr int steps = 12;
    for (int k = 0; k <= steps; ++k) {
        const double angle = M_PI * (double(k) / steps - 0.5);
        const double zk = z + halfHeight * std::sin(angle);
        out.push_back({radiusAt(path, zk) + proud * std::cos(angle), zk});
    }
    std::copy_if(path.begin(), path.end(), std::back_inserter(out),
                 [&](const auto &q) { return q[1] > z + halfHeight; });
    return out;
}

// A broad, low foot in two steps under a shallow dome, a short, thick stem
// with one knop, then a round bowl swelling quickly into a wide body whose
// nearly upright sides flare a little to a rolled lip: a heavy urn rather
// than a vase. Beads and pairs of fine engraved lines break up the horizon
// mirrored in the body.
meshkit::Mesh cup()
{
    Path profile{{0.0, 0.001},   {0.262, 0.001}, {0.275, 0.009}, {0.275, 0.028}, {0.266, 0.036},
                 {0.236, 0.042}, {0.228, 0.05},  {0.228, 0.066}, {0.218, 0.073}};
    const Path dome = spline({{0.218, 0.073}, {0.195, 0.087}, {0.152, 0.103}, {0.108, 0.123}, {0.082, 0.15},
                              {0.072, 0.18}, {0.069, 0.21}},
                             8);
    profile.insert(profile.end(), dome.begin() + 1, dome.end());
    const Path knop = spline({{0.069, 0.21}, {0.077, 0.225}, {0.098, 0.24}, {0.1, 0.25}, {0.088, 0.264},
                              {0.073, 0.276}, {0.068, 0.295}},
                             6);
    profile.insert(profile.end(), knop.begin() + 1, knop.end());
    Path body = spline({{0.068, 0.295}, {0.07, 0.318}, {0.09, 0.338},  {0.12, 0.37},  {0.146, 0.415},
                        {0.166, 0.47},  {0.18, 0.535}, {0.189, 0.61},  {0.193, 0.7},  {0.195, 0.8},
                        {0.196, 0.9},   {0.198, 1.0},  {0.2, 1.1},     {0.203, 1.2},  {0.207, 1.29},
                        {0.211, 1.34},  {0.215, 1.365}},
                       7);
    body = withMoulding(body, 0.325, 0.008, 0.006);
    body = withMoulding(body, 0.6, 0.0035, -0.0025);
    body = withMoulding(body, 0.625, 0.0035, -0.0025);
    body = withMoulding(body, 0.77, 0.006, 0.005);
    body = withMoulding(body, 1.2, 0.0035, -0.0025);
    body = withMoulding(body, 1.225, 0.0035, -0.0025);
    body = withMoulding(body, 1.35, 0.005, 0.004);
    profile.insert(profile.end(), body.begin() + 1, body.end());
    const Path lip{{0.221, 1.377}, {0.227, 1.389}, {0.229, 1.4},   {0.226, 1.407}, {0.219, 1.41},
                   {0.211, 1.405}, {0.203, 1.394}, {0.197, 1.375}, {0.194, 1.345}, {0.191, 1.3},   {0.165, 1.272},
                   {0.1, 1.258},   {0.0, 1.254}};
    profile.insert(profile.end(), lip.begin(), lip.end());
    meshkit::Mesh mesh = meshkit::revolve(profile, 384);
    // Oval, deeper than wide: from the front the body leaves the ears room
    // within the box's width, from the side it shows the full urn, and the
    // foot meets the box's depth.
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        const double s = std::clamp((p.z - 0.06) / (0.3 - 0.06), 0.0, 1.0);
        constexpr double footStretch = footDepth / footRadius;
        const double stretch = footStretch + (bodyStretch - footStretch) * s * s * (3.0 - 2.0 * s);
        return meshkit::Vec3{p.x, p.y * stretch, p.z};
    });
    return mesh;
}

// Centre line of the right ear in the x-z plane: leaving the body under the
// lip almost level, swinging far out in a round shoulder to its widest about
// two thirds of the way up and sweeping back down and in to the bottom of
// the bowl, an outline like a D whose straight side is the body.
const Path &earPath()
{
    static const Path path = spline({{0.14, 1.337}, {0.2, 1.341},  {0.262, 1.338}, {0.316, 1.313}, {0.353, 1.263},
                                     {0.372, 1.182}, {0.38, 1.08},  {0.379, 0.98},  {0.37, 0.88},   {0.35, 0.79},
                                     {0.32, 0.71},  {0.28, 0.64},  {0.232, 0.585}, {0.18, 0.545},  {0.13, 0.515},
                                     {0.09, 0.49}},
                                    10);
    return path;
}

// The right ear: a broad, flat band with rounded edges, its wide face towards
// the front so the loop reads open, thin seen edge-on. It narrows a little
// towards its foot.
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
    const double halfWidth = 0.053 - 0.017 * bestT;
    // The faces swell a little towards the middle of the band, for a soft highlight.
    const double across = std::min(best / halfWidth, 1.0);
    const double depth = 0.015 * (1.0 - 0.12 * across * across);
    const double rounding = 0.011;
    const double qx = best - halfWidth + rounding;
    const double qy = std::abs(p.y) - depth + rounding;
    const double band = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - rounding;
    // Cut back where it runs through the wall under the lip, so no stub shows inside the mouth.
    const double mouth = std::max(std::hypot(p.x, p.y) - 0.192, 1.262 - p.z);
    return std::max(band, -mouth);
}

} // namespace

meshkit::Mesh models::champion()
{
    meshkit::Mesh mesh = cup();
    meshkit::Mesh rightEar = meshkit::meshSdf(ear, {{0.04, -0.025, 0.4}, {0.45, 0.025, 1.38}}, 0.0024);
    // Turned a little towards the front, against the award's turn, so that at
    // three quarters the far ear still shows clear of the body.
    const double c = std::cos(earTurn), s = std::sin(earTurn);
    shapes::transform(rightEar, [c, s](const meshkit::Vec3 &p) {
        return meshkit::Vec3{c * p.x + s * p.y, -s * p.x + c * p.y, p.z};
    });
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
