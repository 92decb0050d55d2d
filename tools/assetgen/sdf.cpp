/*
 * Measures how far a sample point lies from simple solids and outlines, mostly as signed distances
 * that are negative inside, and blends such distances into one field. Callers move the point into
 * a shape's own frame with the rotations or the twist, evaluate the shapes there, and join the
 * results with the smooth operators. The flat helpers work in a plane and are lifted to 3D by
 * revolving, extruding or sweeping a tube. Some results are estimates rather than exact distances,
 * which matters to code that steps or skips by them.
 */
#include "sdf.h"

#include <algorithm>

namespace sdf {

namespace {

double signOf(double v)
{
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

double smoothMin(double a, double b, double k)
{
    // h runs from 0, where the inputs differ by k or more and the plain minimum stands, to 1 where
    // they are equal and the result drops by k / 4. With a = b = 1 and k = 2 it returns 0.5. k
    // must be above 0.
    const double h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k * 0.25;
}

} // namespace

// Order matters: applied to a column vector, the product turns it by o first and by this matrix
// second.
Mat3 Mat3::operator*(const Mat3 &o) const
{
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    }
    return r;
}

// For a pure rotation this is also the inverse, so it undoes the turn without a general matrix
// inversion.
Mat3 Mat3::transposed() const
{
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[j][i];
    }
    return r;
}

Mat3 rotationX(double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    Mat3 r;
    r.m = {{{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}}};
    return r;
}

Mat3 rotationY(double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    Mat3 r;
    // The minus sits in the lower row, unlike in the X and Z turns, to keep the rotation
    // right-handed: a positive angle carries +z towards +x.
    r.m = {{{c, 0.0, s}, {0.0, 1.0, 0.0}, {-s, 0.0, c}}};
    return r;
}

Mat3 rotationZ(double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    Mat3 r;
    r.m = {{{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}}};
    return r;
}

Mat3 fromAxes(const Vec3 &u, const Vec3 &v, const Vec3 &w)
{
    Mat3 r;
    // The axes become columns, so the matrix takes local x, y and z to u, v and w. They must be
    // unit length and mutually perpendicular for the transpose to undo it.
    r.m = {{{u.x, v.x, w.x}, {u.y, v.y, w.y}, {u.z, v.z, w.z}}};
    return r;
}

double sphere(const Vec3 &p, double radius)
{
    return length(p) - radius;
}

double segment(const Vec3 &p, const Vec3 &a, const Vec3 &b, double radius)
{
    const Vec3 pa = p - a;
    const Vec3 ba = b - a;
    // The clamp holds the nearest point between the ends, which rounds them off. a and b must
    // differ, or this divides 0 by 0.
    const double h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - radius;
}

double roundCone(const Vec3 &p, const Vec3 &a, const Vec3 &b, double ra, double rb)
{
    // Exact distance to the convex hull of two spheres (after Inigo Quilez).
    const Vec3 ba = b - a;
    const double l2 = dot(ba, ba);
    const double rr = ra - rb;
    // Positive only while the centres are further apart than the radii differ; otherwise one ball
    // holds the other and there is no cone side to measure.
    const double a2 = l2 - rr * rr;
    const double il2 = 1.0 / l2;
    const Vec3 pa = p - a;
    const double y = dot(pa, ba);
    const double z = y - l2;
    // Scaling by l2 avoids a division here; x2, y2 and z2 all carry the same squared scale, which
    // il2 takes out after the root.
    const Vec3 xv = pa * l2 - ba * y;
    const double x2 = dot(xv, xv);
    const double y2 = y * y * l2;
    const double z2 = z * z * l2;
    // The sign of rr tilts the limits of the caps with the taper. With equal radii k is 0, the
    // tests become z > 0 and y < 0, and the shape is a capsule.
    const double k = signOf(rr) * rr * rr * x2;
    if (signOf(z) * a2 * z2 > k)
        return std::sqrt(x2 + z2) * il2 - rb;
    if (signOf(y) * a2 * y2 < k)
        return std::sqrt(x2 + y2) * il2 - ra;
    return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - ra;
}

double roundBox(const Vec3 &p, const Vec3 &halfExtent, double radius)
{
    // Adding the radius back shrinks the core box, so halfExtent is the outer size, rounding
    // included. With extent 2 and radius 0.5, a face point at x = 2 gives 0.5 - 0.5 = 0.
    const double qx = std::abs(p.x) - halfExtent.x + radius;
    const double qy = std::abs(p.y) - halfExtent.y + radius;
    const double qz = std::abs(p.z) - halfExtent.z + radius;
    const Vec3 outside{std::max(qx, 0.0), std::max(qy, 0.0), std::max(qz, 0.0)};
    return length(outside) + std::min(std::max(qx, std::max(qy, qz)), 0.0) - radius;
}

double torus(const Vec3 &p, double majorRadius, double minorRadius)
{
    const double q = std::hypot(p.x, p.y) - majorRadius;
    return std::hypot(q, p.z) - minorRadius;
}

double ellipsoid(const Vec3 &p, const Vec3 &radii)
{
    const Vec3 s{p.x / radii.x, p.y / radii.y, p.z / radii.z};
    const Vec3 s2{s.x / radii.x, s.y / radii.y, s.z / radii.z};
    const double k0 = length(s);
    const double k1 = length(s2);
    // At the centre the formula below would be 0 / 0; the nearest surface there is one smallest
    // radius away.
    if (k1 == 0.0)
        return -std::min(radii.x, std::min(radii.y, radii.z));
    // Zero exactly on the surface but only an estimate elsewhere, unless the radii are equal, when
    // it reduces to length(p) - radius.
    return k0 * (k0 - 1.0) / k1;
}

double ellipseDistance(double x, double y, double a, double b)
{
    // Closest point by a few fixed-point steps on the evolute (trig-free and
    // stable even for nearly circular ellipses).
    const double px = std::abs(x);
    const double py = std::abs(y);
    // (tx, ty) is a unit direction naming the ellipse point (a tx, b ty). Symmetry lets the first
    // quadrant stand for all four, and the search starts at 45 degrees.
    double tx = 0.70710678;
    double ty = 0.70710678;
    for (int i = 0; i < 3; ++i) {
        // (ex, ey) is the centre of curvature at the current point. Each step treats the ellipse
        // as the circle round that centre and moves to where it faces the sample.
        const double ex = (a * a - b * b) * tx * tx * tx / a;
        const double ey = (b * b - a * a) * ty * ty * ty / b;
        const double rx = a * tx - ex;
        const double ry = b * ty - ey;
        const double qx = px - ex;
        const double qy = py - ey;
        const double r = std::hypot(rx, ry);
        const double q = std::max(std::hypot(qx, qy), 1e-12);
        tx = std::clamp((qx * r / q + ex) / a, 0.0, 1.0);
        ty = std::clamp((qy * r / q + ey) / b, 0.0, 1.0);
        const double t = std::max(std::hypot(tx, ty), 1e-12);
        tx /= t;
        ty /= t;
    }
    return std::hypot(px - a * tx, py - b * ty);
}

double filledEllipse(double x, double y, double a, double b)
{
    // ellipseDistance has no sign, so the ellipse's equation supplies it.
    const double inside = (x / a) * (x / a) + (y / b) * (y / b) < 1.0 ? -1.0 : 1.0;
    return inside * ellipseDistance(x, y, a, b);
}

double roundRect(double x, double y, double hx, double hy, double r)
{
    const double qx = std::abs(x) - hx + r;
    const double qy = std::abs(y) - hy + r;
    const double a = std::max(qx, 0.0);
    const double b = std::max(qy, 0.0);
    // A plain square root: std::hypot is several times slower, and the
    // Skull's sockets call this for every sample near the face.
    return std::sqrt(a * a + b * b) + std::min(std::max(qx, qy), 0.0) - r;
}

double ellipseTube(const Vec3 &p, double a, double b, double radius)
{
    // The in-plane distance to the rim and the height p.z are the legs of a right triangle, so the
    // tube follows the rim and leaves the middle open.
    return std::hypot(ellipseDistance(p.x, p.y, a, b), p.z) - radius;
}

double polygon(const std::vector<std::array<double, 2>> &points, double x, double y)
{
    // Nearest edge for the magnitude, crossing parity for the sign.
    double d = (x - points[0][0]) * (x - points[0][0]) + (y - points[0][1]) * (y - points[0][1]);
    double s = 1.0;
    const std::size_t n = points.size();
    // j starts at the last point, so the outline closes itself. It needs at least one point, and d
    // stays squared until the end to save a root per edge.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const double ex = points[j][0] - points[i][0];
        const double ey = points[j][1] - points[i][1];
        const double wx = x - points[i][0];
        const double wy = y - points[i][1];
        const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        const double bx = wx - ex * t;
        const double by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // One end of the edge's height range counts and the other does not, so a ray through a
        // shared corner is not counted twice. Both edge directions flip the sign, so winding does
        // not matter.
        const bool c1 = y >= points[i][1];
        const bool c2 = y < points[j][1];
        const bool c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

double revolved(const std::vector<std::array<double, 2>> &outline, const Vec3 &p)
{
    return polygon(outline, std::hypot(p.x, p.y), p.z);
}

double extrude(double d2, double w, double halfThickness)
{
    const double dw = std::abs(w) - halfThickness;
    // Inside, the nearer face decides; outside, the two overshoots combine: d2 = 3 with dw = 4
    // gives 5.
    return std::min(std::max(d2, dw), 0.0) + std::hypot(std::max(d2, 0.0), std::max(dw, 0.0));
}

double boxDistance(const Vec3 &p, const Vec3 &lo, const Vec3 &hi)
{
    // Zero throughout the box, never negative, so it can tell how far away the box is but not how
    // deep a point lies.
    const double dx = std::max(std::max(lo.x - p.x, p.x - hi.x), 0.0);
    const double dy = std::max(std::max(lo.y - p.y, p.y - hi.y), 0.0);
    const double dz = std::max(std::max(lo.z - p.z, p.z - hi.z), 0.0);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double smoothUnion(double a, double b, double k)
{
    return smoothMin(a, b, k);
}

double smoothSubtraction(double a, double b, double k)
{
    // This is a softened max(a, -b): b is carved out of a, so the arguments cannot be swapped. The
    // blend widens the cut along its rim.
    return -smoothMin(-a, b, k);
}

double smoothIntersection(double a, double b, double k)
{
    return -smoothMin(-a, -b, k);
}

Vec3 twistZ(const Vec3 &p, double rate)
{
    // The angle grows with height, so distances stretch away from the axis and a field sampled
    // through the twist must be scaled down, as worldField does. Turning the sample one way winds
    // the shape the other way.
    const double c = std::cos(rate * p.z);
    const double s = std::sin(rate * p.z);
    return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

} // namespace sdf
