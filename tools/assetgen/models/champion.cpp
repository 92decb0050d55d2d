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
// turned y-up and moved onto the axis of its bounding box. The ears stand in
// the x-z plane, so they span the box's width, and bow well out of it.
constexpr double axisX = -0.0065;
constexpr double axisDepth = 0.1895; // the axis lies at z = -axisDepth once turned y-up
constexpr double earBowDepth = 0.26; // within the foot's depth, which sets the box's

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

// A broad, low foot in two steps rising in a heavy dome to a short knop, then
// a slim, round bowl girt by a band and a bead at the waist, from which the
// body swells steadily into a vase widening to a rolled lip over a collar.
// A slim waist lets the ears stand far clear of the body; pairs of fine
// engraved lines break up the horizon mirrored in the body.
meshkit::Mesh cup()
{
    Path profile{{0.0, 0.001},   {0.305, 0.001}, {0.3175, 0.012}, {0.3175, 0.03}, {0.307, 0.04},
                 {0.27, 0.047},  {0.262, 0.056}, {0.262, 0.07},   {0.252, 0.078}};
    const Path dome = spline({{0.252, 0.078}, {0.232, 0.094}, {0.19, 0.114}, {0.142, 0.134}, {0.112, 0.152},
                              {0.1, 0.166}},
                             8);
    profile.insert(profile.end(), dome.begin() + 1, dome.end());
    const Path knop{{0.108, 0.173}, {0.115, 0.183}, {0.108, 0.193}, {0.094, 0.199}};
    profile.insert(profile.end(), knop.begin(), knop.end());
    Path body = spline({{0.094, 0.199}, {0.12, 0.209}, {0.14, 0.232}, {0.152, 0.268}, {0.156, 0.315},
                        {0.152, 0.375}, {0.145, 0.44},  {0.14, 0.51},   {0.141, 0.6},   {0.153, 0.7},
                        {0.17, 0.8},    {0.187, 0.9},   {0.2, 1.0},     {0.209, 1.1},   {0.213, 1.2},
                        {0.214, 1.28},  {0.215, 1.33},  {0.216, 1.355}},
                       7);
    body = withMoulding(body, 0.47, 0.012, 0.008);
    body = withMoulding(body, 0.505, 0.005, 0.004);
    body = withMoulding(body, 0.74, 0.0035, -0.0025);
    body = withMoulding(body, 0.765, 0.0035, -0.0025);
    body = withMoulding(body, 1.16, 0.0035, -0.0025);
    body = withMoulding(body, 1.185, 0.0035, -0.0025);
    body = withMoulding(body, 1.262, 0.005, 0.004);
    body = withMoulding(body, 1.33, 0.006, 0.005);
    profile.insert(profile.end(), body.begin() + 1, body.end());
    const Path lip{{0.22, 1.368},  {0.226, 1.385}, {0.229, 1.398}, {0.227, 1.407}, {0.22, 1.41},
                   {0.212, 1.404}, {0.204, 1.382}, {0.198, 1.34},  {0.19, 1.29},   {0.163, 1.264},
                   {0.1, 1.25},    {0.0, 1.246}};
    profile.insert(profile.end(), lip.begin(), lip.end());
    return meshkit::revolve(profile, 384);
}

// Centre line of the right ear in the x-z plane: leaving the lip almost
// level, swinging far out in a round shoulder to its widest two thirds of the
// way up and sweeping back down and in to the bowl under the waist's band, so
// that the loop's opening is about as wide as the body.
const Path &earPath()
{
    static const Path path = spline({{0.17, 1.322},  {0.225, 1.34},  {0.276, 1.342}, {0.322, 1.315}, {0.352, 1.255},
                                     {0.37, 1.16},   {0.377, 1.05},  {0.375, 0.95},  {0.362, 0.84},  {0.337, 0.73},
                                     {0.3, 0.63},    {0.252, 0.54},  {0.2, 0.47},    {0.14, 0.41}},
                                    14);
    return path;
}

// How far the ear bows out of its plane at a distance from the axis: nothing
// where it meets the lip and the bowl, most along its outer rim, so that
// seen edge-on it still reads as a loop standing clear of the body. Both ears
// bow the same way round the axis, so that turned a little the far one swings
// out from behind the body.
double earBow(double x)
{
    constexpr double inner = 0.19;
    constexpr double outer = 0.37;
    const double s = std::clamp((x - inner) / (outer - inner), 0.0, 1.0);
    return -earBowDepth * s * s * (3.0 - 2.0 * s);
}

// The slope of earBow at a distance from the axis.
double earBowSlope(double x)
{
    constexpr double inner = 0.19;
    constexpr double outer = 0.37;
    const double s = std::clamp((x - inner) / (outer - inner), 0.0, 1.0);
    return -earBowDepth * 6.0 * s * (1.0 - s) / (outer - inner);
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
    const double halfWidth = 0.05 - 0.018 * bestT * bestT;
    const double halfDepth = 0.036 - 0.01 * bestT;
    // The faces swell towards the middle of the band.
    const double across = std::min(best / halfWidth, 1.0);
    const double depth = halfDepth * (1.0 - 0.25 * across * across);
    const double rounding = 0.6 * halfDepth;
    const double qx = best - halfWidth + rounding;
    // Measured across the bowed faces rather than along y, so the field stays a distance.
    const double qy = (std::abs(p.y - earBow(p.x)) - depth) / std::hypot(1.0, earBowSlope(p.x)) + rounding;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - rounding;
}

} // namespace

meshkit::Mesh models::champion()
{
    meshkit::Mesh mesh = cup();
    const meshkit::Mesh rightEar =
        meshkit::meshSdf(ear, {{0.08, -0.06 - earBowDepth, 0.34}, {0.45, 0.06, 1.42}}, 0.0028);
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
