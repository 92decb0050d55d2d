#include "../easing.h"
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
// plates in a plane through the axis, turned from the x-z plane, and span the
// box's width; the foot's depth sets the box's.
constexpr double axisX = -0.0065;
constexpr double axisDepth = 0.1895; // the axis lies at z = -axisDepth once turned y-up
constexpr double footRadius = 0.27;
constexpr double footDepth = 0.3175; // half the box's depth
constexpr double earTurn = 20.0 * M_PI / 180.0;
constexpr double earBow = 0.17; // how far each ear bows out of its plane at most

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
    const auto above = std::partition_point(path.begin(), path.end(), [z](const auto &q) { return q[1] < z; });
    if (above == path.begin())
        return path.front()[0];
    if (above == path.end())
        return path.back()[0];
    const auto &a = *(above - 1);
    const auto &b = *above;
    return a[0] + (b[0] - a[0]) * (z - a[1]) / (b[1] - a[1]);
}

// Raises a half-round moulding on a profile of rising z: the points within
// halfHeight of z are replaced by an elliptic arc of steps spans standing
// proud of them.
Path withMoulding(const Path &path, double z, double halfHeight, double proud, int steps = 12)
{
    Path out;
    std::copy_if(path.begin(), path.end(), std::back_inserter(out),
                 [&](const auto &q) { return q[1] < z - halfHeight; });
    for (int k = 0; k <= steps; ++k) {
        const double angle = M_PI * (double(k) / steps - 0.5);
        const double zk = z + halfHeight * std::sin(angle);
        out.push_back({radiusAt(path, zk) + proud * std::cos(angle), zk});
    }
    std::copy_if(path.begin(), path.end(), std::back_inserter(out),
                 [&](const auto &q) { return q[1] > z + halfHeight; });
    return out;
}

// A broad, short pedestal: a foot in three steps, the lowest hollowed into
// the next by a cavetto, a low trumpet rising to a collar and a short neck,
// so the bowl takes most of the height. Above it a bowl with a full round
// belly, widest about two thirds of the way up, drawing in a little under the
// lip: a band, then a mouth that opens like a trumpet's bell to a thin rolled
// rim wider than the belly, so the cup is widest at its mouth, not a bullet.
// The bell opens only above the ears' roots and stays clear inside their
// rising arms, with the rim well under their shoulders.
const Path &outline()
{
    static const Path profile = [] {
        Path profile{{0.0, 0.001},   {0.257, 0.001}, {0.27, 0.012},  {0.27, 0.044},  {0.262, 0.053},
                     {0.248, 0.056}, {0.238, 0.061}, {0.233, 0.069}, {0.232, 0.078}, {0.236, 0.084},
                     {0.238, 0.092}, {0.238, 0.104}, {0.23, 0.112},  {0.21, 0.119},  {0.203, 0.125},
                     {0.2, 0.131},   {0.2, 0.146},   {0.19, 0.154}};
        Path trumpet = spline({{0.19, 0.154}, {0.158, 0.159}, {0.124, 0.168}, {0.099, 0.18}, {0.085, 0.193},
                               {0.077, 0.203}, {0.074, 0.21}},
                              3);
        trumpet = withMoulding(trumpet, 0.173, 0.005, 0.006);
        profile.insert(profile.end(), trumpet.begin() + 1, trumpet.end());
        const Path collar = spline({{0.074, 0.21}, {0.084, 0.213}, {0.092, 0.219}, {0.092, 0.225}, {0.082, 0.23},
                                    {0.066, 0.234}, {0.062, 0.24}},
                                   3);
        profile.insert(profile.end(), collar.begin() + 1, collar.end());
        Path body = spline({{0.062, 0.24},  {0.069, 0.249}, {0.091, 0.268}, {0.115, 0.297}, {0.137, 0.338},
                            {0.156, 0.398}, {0.172, 0.475}, {0.187, 0.575}, {0.2, 0.685},   {0.209, 0.79},
                            {0.214, 0.88},  {0.215, 0.955}, {0.21, 1.033},  {0.203, 1.1},   {0.192, 1.15},
                            {0.181, 1.185}, {0.176, 1.205}, {0.177, 1.218}, {0.18, 1.226}},
                           6);
        body = withMoulding(body, 0.262, 0.011, 0.009);
        // Pairs of fine fillets round the bowl, clear above where the ears lie
        // against it so they do not ripple the joins, and under the lip's band.
        for (const double z : {0.61, 0.634, 1.174, 1.196})
            body = withMoulding(body, z, 0.0055, 0.0045, 8);
        profile.insert(profile.end(), body.begin() + 1, body.end());
        const Path lip{{0.181, 1.235},   {0.182, 1.247},   {0.179, 1.252},   {0.1833, 1.2673}, {0.1889, 1.2811},
                       {0.1957, 1.2935}, {0.2038, 1.3044}, {0.2131, 1.3139}, {0.2236, 1.322},  {0.2354, 1.3286},
                       {0.2368, 1.3308}, {0.2368, 1.3334}, {0.2353, 1.3355}, {0.2328, 1.3365}, {0.2302, 1.3359},
                       {0.215, 1.326},   {0.178, 1.28},    {0.148, 1.24},    {0.1, 1.185},     {0.0, 1.159}};
        profile.insert(profile.end(), lip.begin(), lip.end());
        return profile;
    }();
    return profile;
}

// The outside of the cup, from the foot's rim up to the top of the lip.
const Path &outside()
{
    static const Path path = [] {
        const Path &profile = outline();
        const auto top = std::max_element(profile.begin(), profile.end(),
                                          [](const auto &a, const auto &b) { return a[1] < b[1]; });
        return Path(profile.begin() + 1, top + 1);
    }();
    return path;
}

meshkit::Mesh cup()
{
    // Finer steps round would not show, and the ears need the triangles.
    meshkit::Mesh mesh = meshkit::revolve(outline(), 256);
    // The foot drawn out front to back to meet the box's depth; the body
    // stays round, so from the side the ears' bow shows clear beside it.
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        constexpr double footStretch = footDepth / footRadius;
        const double stretch = footStretch + (1.0 - footStretch) * easing::smoothstep(0.15, 0.22, p.z);
        return meshkit::Vec3{p.x, p.y * stretch, p.z};
    });
    return mesh;
}

// How far the ear bows out of its plane at t along it: not at all where it
// meets the bowl under the lip, growing all the way over the shoulder so
// from the side the top arches over the rim instead of curling down in front
// of it, and back in its plane before it turns in to the body, so that join
// is not bent.
double earBowAt(double t)
{
    return earBow * easing::smoothstep(0.0, 0.5, t) * (1.0 - easing::smoothstep(0.62, 0.95, t));
}

// How much narrower the ear is over its shoulder, at t along it.
double shoulderNarrowing(double t)
{
    return 0.008 * easing::smoothstep(0.13, 0.2, t) * (1.0 - easing::smoothstep(0.3, 0.42, t));
}

// Centre line of the right ear in its own plane, shaped like a human ear:
// springing from the bowl's side at the band under the lip, running out
// nearly level and then rising clear of the lip, so from the side the rim
// stays whole, to a broad round shoulder well above it that reaches the
// box's edge, then one steady convex sweep back to the lower body near the
// foot. The keys are as seen from the front; the ear's plane is turned and
// bowed, so they are moved along it to stay there.
const Path &earPath()
{
    static const Path path = [] {
        // The curve rises a hair past the shoulder's key, which is set so its
        // top stays at 1.348.
        Path points = spline({{0.165, 1.198}, {0.205, 1.208}, {0.236, 1.232}, {0.256, 1.275}, {0.268, 1.322},
                              {0.292, 1.3473}, {0.327, 1.339}, {0.353, 1.313}, {0.362, 1.278}, {0.362, 1.235},
                              {0.359, 1.17},  {0.351, 1.1},   {0.339, 1.025}, {0.322, 0.945}, {0.3, 0.865},
                              {0.276, 0.779}, {0.247, 0.679}, {0.218, 0.586}, {0.197, 0.505}, {0.169, 0.437},
                              {0.143, 0.381}, {0.121, 0.331}},
                             20);
        const double c = std::cos(earTurn), s = std::sin(earTurn);
        const auto tAt = [&points](std::size_t i) { return double(i) / (points.size() - 1); };
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i][0] = (points[i][0] + s * earBowAt(tAt(i))) / c;
        // The keys' bends meet unevenly, tightest over the shoulder, which
        // crimps the highlights there: the top is eased into one even turn,
        // then lifted back so its height stays.
        const auto eased = [&tAt](std::size_t i) {
            return easing::smoothstep(0.0, 0.05, tAt(i)) * (1.0 - easing::smoothstep(0.34, 0.46, tAt(i)));
        };
        const auto top = [&points] {
            return std::max_element(points.begin(), points.end(), [](const auto &a, const auto &b) {
                return a[1] < b[1];
            })->at(1);
        };
        const double height = top();
        for (int pass = 0; pass < 300; ++pass) {
            Path next = points;
            for (std::size_t i = 1; i + 1 < points.size(); ++i)
                for (int k = 0; k < 2; ++k)
                    next[i][k] += 0.25 * eased(i) * (points[i - 1][k] + points[i + 1][k] - 2.0 * points[i][k]);
            points = next;
        }
        const double lift = height - top();
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i][1] += lift * eased(i);
        // Over the shoulder the plate's inner edge is drawn in, its outer edge
        // kept, so the inner edge turns wider than the bend is tight.
        Path shifted = points;
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const double dx = points[i + 1][0] - points[i - 1][0], dz = points[i + 1][1] - points[i - 1][1];
            const double length = std::hypot(dx, dz);
            shifted[i][0] -= shoulderNarrowing(tAt(i)) * dz / length;
            shifted[i][1] += shoulderNarrowing(tAt(i)) * dx / length;
        }
        return shifted;
    }();
    return path;
}

struct PathPoint
{
    double distance;
    double t; // 0 at the lip to 1 at the ear's foot
};

struct Segment
{
    double ax, az, dx, dz, inverseLengthSquared;
};

// The ear's centre line as segments, their lengths' inverses kept, as the
// search below runs for every sample of the ear's field.
const std::vector<Segment> &earSegments()
{
    static const std::vector<Segment> segments = [] {
        const Path &path = earPath();
        std::vector<Segment> out;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const double dx = path[i + 1][0] - path[i][0], dz = path[i + 1][1] - path[i][1];
            out.push_back({path[i][0], path[i][1], dx, dz, 1.0 / (dx * dx + dz * dz)});
        }
        return out;
    }();
    return segments;
}

// Runs of consecutive segments inside a circle, so the search below can pass
// over the runs that cannot hold a nearer point.
struct SegmentRun
{
    double cx, cz, radius;
    std::size_t first, end;
};

const std::vector<SegmentRun> &earRuns()
{
    static const std::vector<SegmentRun> runs = [] {
        constexpr std::size_t runLength = 16;
        const Path &path = earPath();
        std::vector<SegmentRun> out;
        for (std::size_t first = 0; first + 1 < path.size(); first += runLength) {
            const std::size_t end = std::min(first + runLength, path.size() - 1);
            double lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
            for (std::size_t i = first; i <= end; ++i)
                for (int c = 0; c < 2; ++c) {
                    lo[c] = std::min(lo[c], path[i][c]);
                    hi[c] = std::max(hi[c], path[i][c]);
                }
            const double cx = 0.5 * (lo[0] + hi[0]), cz = 0.5 * (lo[1] + hi[1]);
            double radius = 0.0;
            for (std::size_t i = first; i <= end; ++i)
                radius = std::max(radius, std::hypot(path[i][0] - cx, path[i][1] - cz));
            out.push_back({cx, cz, radius, first, end});
        }
        return out;
    }();
    return runs;
}

// The point of the ear's centre line nearest to p, seen in the ear's plane.
PathPoint nearestOnEar(double x, double z)
{
    const std::vector<Segment> &segments = earSegments();
    const std::vector<SegmentRun> &runs = earRuns();
    double bestSquared = 1e18;
    double bestT = 0.0;
    const auto search = [&](const SegmentRun &run) {
        for (std::size_t i = run.first; i < run.end; ++i) {
            const Segment &g = segments[i];
            const double h = std::clamp(((x - g.ax) * g.dx + (z - g.az) * g.dz) * g.inverseLengthSquared, 0.0, 1.0);
            const double ex = x - g.ax - g.dx * h, ez = z - g.az - g.dz * h;
            const double squared = ex * ex + ez * ez;
            if (squared < bestSquared) {
                bestSquared = squared;
                bestT = (i + h) / double(segments.size());
            }
        }
    };
    const auto gap = [x, z](const SegmentRun &run) { return std::hypot(x - run.cx, z - run.cz) - run.radius; };
    // The nearest run first, so the others are mostly passed over.
    const auto first = std::min_element(runs.begin(), runs.end(),
                                        [&](const auto &a, const auto &b) { return gap(a) < gap(b); });
    search(*first);
    for (auto run = runs.begin(); run != runs.end(); ++run) {
        const double g = gap(*run);
        if (run != first && (g <= 0.0 || g * g < bestSquared))
            search(*run);
    }
    return {std::sqrt(bestSquared), bestT};
}

// Where along the ear p is for its bow, t being its nearest point's. That t
// is only piecewise smooth round the centre line's corners, which streaks the
// bent faces, so over the top it is blended from the points nearby instead.
double earBowT(double x, double z, double t)
{
    const double blend = easing::smoothstep(0.02, 0.07, t) * (1.0 - easing::smoothstep(0.6, 0.7, t));
    if (blend == 0.0)
        return t;
    // Points further along than the window weigh nothing that shows.
    constexpr double reach = 0.012;
    constexpr std::ptrdiff_t window = 24;
    const Path &path = earPath();
    const std::ptrdiff_t last = std::ptrdiff_t(path.size()) - 1;
    const std::ptrdiff_t middle = std::lround(t * last);
    double weights = 0.0, sum = 0.0;
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(middle - window, 0); i <= std::min(middle + window, last); ++i) {
        const double dx = x - path[i][0], dz = z - path[i][1];
        const double weight = std::exp(-(dx * dx + dz * dz) / (2.0 * reach * reach));
        weights += weight;
        sum += weight * double(i) / last;
    }
    return t + blend * (sum / weights - t);
}

// The right ear, a moulded plate: broad in its own plane, its wide face
// towards the front so the loop reads open, beaded along both edges. It
// narrows a little on its way down.
double ear(const Vec3 &p)
{
    const auto [best, bestT] = nearestOnEar(p.x, p.z);
    // It stays narrow enough at its root to sit on the band under the lip, and
    // tapers as it runs down along the lower body and sinks into it, so that
    // end is a round tongue, not a cut strap. Round the shoulder it stays
    // narrower than the bend is tight, so its inner edge keeps no crease.
    const double halfWidth = 0.054 + 0.014 * easing::smoothstep(0.36, 0.6, bestT) - 0.008 * bestT
        - 0.034 * (1.0 - easing::smoothstep(0.0, 0.12, bestT)) - 0.028 * easing::smoothstep(0.84, 1.0, bestT)
        - shoulderNarrowing(bestT);
    // A solid plate with a round bead along both edges standing proud of its faces.
    const double side = std::min(best / halfWidth, 1.0);
    const double depth = 0.0165 + 0.005 * easing::smoothstep(0.55, 0.85, side);
    const double rounding = 0.012;
    const double qx = best - halfWidth + rounding;
    const double qy = std::abs(p.y) - depth + rounding;
    const double band = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - rounding;
    // Far from the band, or along its free middle, the fillet cannot show.
    if (band > 0.04)
        return band - 0.03;
    if (bestT > 0.15 && bestT < 0.7)
        return band;
    // A fillet into the body, so the joins read solid from every side: the
    // band blended with the body's surface sunk a little, kept to a skin under
    // that surface near the band and below the lip. The body is found where
    // the bent ear will lie.
    const double bowed = p.y - earBowAt(earBowT(p.x, p.z, bestT));
    const double c = std::cos(earTurn), s = std::sin(earTurn);
    // The lip's fine groove and bead are bridged, so the fillet's edge runs
    // smoothly over them instead of pinching into them.
    const double radius = std::max({radiusAt(outside(), p.z - 0.006), radiusAt(outside(), p.z),
                                    radiusAt(outside(), p.z + 0.006)});
    const double sunk = radius - std::hypot(c * p.x + s * bowed, c * bowed - s * p.x);
    const double wall = 0.9 * (0.005 - sunk);
    const double fillet = std::max({smoothUnion(band, wall, 0.025), band - 0.03, 0.9 * (sunk - 0.015), p.z - 1.275});
    return std::min(band, fillet);
}

// The medallion on the bowl's front, between the ears on the side that
// faces the viewer when the pair is seen face-on; with the ears' turn and
// bow that is 24 degrees round from square to their plane. Its field is laid
// out flat, x out of the bowl's surface, y across and z up from its centre,
// and wrapped onto the bowl after meshing, so its back and field stay smooth.
constexpr double medallionTurn = -134.0 * M_PI / 180.0;
constexpr double medallionZ = 0.905;
constexpr double medallionWidth = 0.056; // half the oval's width
constexpr double medallionHeight = 0.079; // half its height
constexpr double medallionSunk = 0.006;

// Signed distance in the plane to an upright five-pointed star; inside it,
// rounding softens the ridge down the middle of each point.
double star(double x, double y, double outer, double inner, double rounding)
{
    // Folded into half of one point's sector, where the edge is one segment
    // from the point's tip to the notch beside it.
    constexpr double half = M_PI / 5.0;
    const double angle = std::atan2(x, y);
    const double folded = std::abs(angle - 2.0 * half * std::round(angle / (2.0 * half)));
    const double r = std::hypot(x, y);
    const double px = r * std::cos(folded), py = r * std::sin(folded);
    const double ex = inner * std::cos(half) - outer, ey = inner * std::sin(half);
    const auto toEdge = [&](double qy) {
        const double h = std::clamp(((px - outer) * ex + qy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        return std::hypot(px - outer - ex * h, qy - ey * h);
    };
    if ((px - outer) * ey - py * ex > 0.0)
        return toEdge(py);
    // The point's other edge, mirrored, meets this one along the ridge.
    return -smoothUnion(toEdge(py), toEdge(-py), rounding);
}

// An upright oval cartouche: a round raised rim about a slightly domed field
// bearing one bevelled star, its foot filleted into the bowl.
double medallion(const Vec3 &p)
{
    const double out = p.x, across = p.y, up = p.z;
    const double inOval = across * across / (medallionWidth * medallionWidth)
        + up * up / (medallionHeight * medallionHeight);
    const double oval = filledEllipse(across, up, medallionWidth, medallionHeight);
    // The rim in section: a bead rounded over its top, 0.013 wide.
    const double rimHalfWidth = 0.0065, rimTop = 0.0085, rimRounding = 0.005;
    const double qx = std::abs(oval + rimHalfWidth) - rimHalfWidth + rimRounding;
    const double qy = std::abs(out - 0.5 * (rimTop - medallionSunk)) - 0.5 * (rimTop + medallionSunk) + rimRounding;
    const double rim = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - rimRounding;
    const double fieldTop = 0.003 + 0.0025 * std::max(1.0 - inOval, 0.0);
    const double field = std::max(out - fieldTop, oval + rimHalfWidth);
    // Each point ridged along its middle, so its two faces catch the light
    // unlike each other.
    const double starTop = fieldTop - 0.6 * star(across, up, 0.04, 0.017, 0.003);
    const double raised = std::min(smoothUnion(field, rim, 0.003), (out - starTop) / std::sqrt(1.36));
    // Filleted into a skin just under the bowl's surface, so no crease shows.
    const double footed = smoothUnion(raised, out + 0.0015, 0.004);
    return std::max({footed, oval - 0.0055, -out - medallionSunk});
}

} // namespace

meshkit::Mesh models::champion()
{
    meshkit::Mesh mesh = cup();
    meshkit::Mesh rightEar = meshkit::meshSdf(ear, {{0.04, -0.05, 0.22}, {0.5, 0.05, 1.45}}, 0.0026);
    // The fillet's thin skin under the body can leave a speck inside it.
    shapes::dropSpecks(rightEar, 1e-6);
    // Bowed towards the front on its way down, so seen from the side it still
    // shows as a curved loop beside the body; bent after meshing, so the flat
    // faces are meshed along the grid and show no terraces.
    shapes::transform(rightEar, [](const meshkit::Vec3 &p) {
        return meshkit::Vec3{p.x, p.y - earBowAt(earBowT(p.x, p.z, nearestOnEar(p.x, p.z).t)), p.z};
    });
    // Turned towards the front, against the award's turn: enough for the
    // near ear's opening to show from the side and, with the bow, for both
    // ears to stand out beside the body. The pair looks even and open at
    // three quarters; from the front one ear shows larger than the other.
    const double c = std::cos(earTurn), s = std::sin(earTurn);
    shapes::transform(rightEar, [c, s](const meshkit::Vec3 &p) {
        return meshkit::Vec3{c * p.x + s * p.y, -s * p.x + c * p.y, p.z};
    });
    mesh.append(rightEar);
    // The left ear is the right one turned half round the axis.
    meshkit::Mesh leftEar = rightEar;
    shapes::transform(leftEar, [](const meshkit::Vec3 &p) { return meshkit::Vec3{-p.x, -p.y, p.z}; });
    mesh.append(leftEar);
    meshkit::Mesh front = meshkit::meshSdf(
        medallion, {{-medallionSunk - 0.004, -medallionWidth - 0.008, -medallionHeight - 0.008},
                    {0.018, medallionWidth + 0.008, medallionHeight + 0.008}},
        0.003);
    shapes::transform(front, [](const meshkit::Vec3 &p) {
        const double z = medallionZ + p.z;
        const double radius = radiusAt(outside(), z);
        const double angle = medallionTurn + p.y / radius;
        return meshkit::Vec3{(radius + p.x) * std::cos(angle), (radius + p.x) * std::sin(angle), z};
    });
    mesh.append(front);
    // z up to y up by a quarter turn about x, which keeps the triangles'
    // orientation, then onto the bounding box's axis.
    shapes::transform(mesh, [](const meshkit::Vec3 &p) {
        return meshkit::Vec3{p.x + axisX, p.z, -p.y - axisDepth};
    });
    return mesh;
}
