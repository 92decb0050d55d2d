#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

using namespace sdf;

namespace {

// One row of teeth on a circular dental arch about (0, centreY), front tooth
// at angle 0 facing -y. Only the two teeth nearest in angle are evaluated.
double toothRow(const Vec3 &p, double centreY, double archRadius, double zLow, double zHigh, int perSide)
{
    const double spread = 1.25; // radians from the front to the last molar
    const double step = spread / (perSide - 0.5);
    const double angle = std::atan2(p.x, centreY - p.y);
    const double halfHeight = 0.5 * (zHigh - zLow);
    const double zMid = 0.5 * (zLow + zHigh);
    double d = 1e9;
    const double slot = std::floor(angle / step - 0.5);
    for (int k = 0; k < 2; ++k) {
        const double index = std::clamp(slot + k, -double(perSide), double(perSide - 1));
        const double a = (index + 0.5) * step;
        // Incisors narrow, canines long and pointed, molars broad and
        // short; a fixed wobble per tooth keeps neighbours from matching.
        const double rank = std::abs(index + 0.5);
        const double wobble = std::sin(12.9898 * index + 7.0 * zMid);
        const double width = (rank < 2.0 ? 0.36 : rank < 3.0 ? 0.42 : 0.6) + 0.04 * wobble;
        const double height = halfHeight * ((rank >= 2.0 && rank < 3.0) ? 1.15 : rank >= 3.0 ? 0.85 : 1.0)
            + 0.08 * wobble;
        const double tilt = 0.06 * wobble;
        const Vec3 centre{archRadius * std::sin(a), centreY - archRadius * std::cos(a), zMid};
        const Vec3 local = rotationY(tilt) * (rotationZ(-a) * (p - centre));
        d = std::min(d, roundBox(local, {width, 0.7, height}, rank >= 2.0 && rank < 3.0 ? 0.5 : 0.38));
    }
    return d;
}

double skullField(const Vec3 &p)
{
    const double bound = boxDistance(p, {-10.5, -16.0, -2.0}, {10.5, 14.5, 28.0});
    if (bound > 1.0)
        return bound;

    // Cranium, forehead and the brow ridge over the eyes.
    // A long, slightly flattened vault, highest behind the forehead.
    double d = ellipsoid(p - Vec3{0.0, 1.6, 17.0}, {9.6, 13.5, 10.55});
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 4.5, 18.5}, {9.2, 9.0, 9.0}), 3.0);
    // Skull base and occiput reach lower at the back than the vault.
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 5.0, 11.5}, {8.4, 8.8, 6.0}), 4.0);
    for (double side : {-1.0, 1.0}) {
        d = smoothUnion(d, roundCone(p, {0.0, -12.0, 15.6}, {side * 7.0, -10.2, 15.0}, 1.35, 0.9), 3.0);
        // Lateral rim of the eye socket down to the cheek bone.
        d = smoothUnion(d, roundCone(p, {side * 7.0, -10.2, 15.0}, {side * 6.6, -10.8, 10.8}, 0.9, 1.3), 1.5);
        // Cheek bone and the zygomatic arch running back to the ear.
        d = smoothUnion(d, segment(p, {side * 5.8, -11.4, 10.2}, {side * 8.9, -5.2, 10.7}, 1.8), 1.6);
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 7.6, -9.6, 10.2}, {2.0, 2.2, 1.6}), 1.2);
        d = smoothUnion(d, segment(p, {side * 9.0, -5.0, 10.9}, {side * 8.9, 2.5, 10.6}, 0.9), 1.5);
        // Mastoid behind the ear, a blunt point reaching down, so the back of
        // the skull narrows to two corners over the jaw.
        d = smoothUnion(d, roundCone(p, {side * 7.4, 4.6, 10.0}, {side * 6.9, 4.1, 7.4}, 1.7, 0.8), 1.6);
        // Parietal bosses: the widest point seen from behind, high on the
        // vault, which gives the back its rounded house outline.
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 6.2, 6.5, 19.5}, {3.6, 4.5, 4.0}), 3.0);
        // Nuchal plane: the skull's underside behind the jaw slopes up to the
        // occiput instead of hanging down like a dome.
        d = smoothSubtraction(d, ellipsoid(p - Vec3{side * 3.6, 9.5, 5.0}, {3.6, 5.0, 3.4}), 1.6);
    }
    // Face: maxilla with the upper dental arch below the eyes, kept under
    // the sockets rather than jutting like a muzzle.
    d = smoothUnion(d, roundBox(p - Vec3{0.0, -7.8, 9.6}, {6.6, 6.2, 5.2}, 3.2), 3.5);
    d = smoothUnion(d, roundCone(p, {0.0, -7.0, 7.6}, {0.0, -11.8, 7.0}, 4.6, 1.9), 2.0);

    // Eye sockets, deep and slightly tilted out.
    for (double side : {-1.0, 1.0}) {
        // Rounded-square rims, the outer corner a little lower.
        const Vec3 orbit = rotationY(side * 0.14) * (p - Vec3{side * 4.15, -13.6, 12.7});
        double socket = roundBox(orbit, {3.0, 1.0, 2.7}, 1.9);
        // Behind the rim a long funnel narrows deep into the skull: its walls
        // meet the view at a grazing angle, so they catch little light and
        // the socket reads dark and empty.
        socket = smoothUnion(socket, roundCone(p, {side * 4.15, -15.0, 12.7}, {side * 3.2, -2.5, 13.0}, 3.2, 0.1), 1.0);
        d = smoothSubtraction(d, socket, 1.0);
        // Temple hollow behind the cheek bone.
        d = smoothSubtraction(d, ellipsoid(p - Vec3{side * 10.4, -4.0, 14.2}, {1.6, 4.0, 3.4}), 2.0);
    }
    // Nasal aperture: a pear, wide at the bottom, cut deep into the face.
    const double pear = roundCone(Vec3{p.x, 0.0, p.z}, {0.0, 0.0, 7.3}, {0.0, 0.0, 10.6}, 1.45, 0.45);
    // Like the sockets, the cavity narrows deep into the skull.
    double nasal = extrude(pear, p.y + 13.5, 2.0);
    nasal = smoothUnion(nasal, roundCone(p, {0.0, -13.0, 8.4}, {0.0, -4.0, 8.8}, 1.6, 0.1), 1.0);
    d = smoothSubtraction(d, nasal, 0.5);

    // Upper teeth hang below the maxilla.
    if (p.z < 7.5 && p.y < -3.0)
        d = smoothUnion(d, toothRow(p, -8.4, 5.2, 3.95, 6.4, 7), 0.25);

    // Lower jaw: a U of bone, the chin, and the rami rising to the ear.
    const Vec3 jaw{p.x, p.y + 1.0, (p.z - 1.0) * 0.5};
    double mandible = ellipseTube(jaw, 7.7, 12.0, 1.0);
    mandible = smoothIntersection(mandible, p.y + 0.5, 1.0);
    mandible = smoothUnion(mandible, ellipsoid(p - Vec3{0.0, -12.4, 0.4}, {2.8, 1.6, 1.6}), 1.5);
    for (double side : {-1.0, 1.0}) {
        // Ramus: a broad plate of bone leaning back from the jaw angle.
        const Vec3 r = rotationX(-0.25) * (p - Vec3{side * 7.7, -1.0, 4.6});
        mandible = smoothUnion(mandible, roundBox(r, {0.7, 2.8, 3.9}, 0.6), 1.5);
        // The jaw's angle flares out a little under the ear, so from behind
        // the mandible reads as a bony arch rather than two posts.
        mandible = smoothUnion(mandible, ellipsoid(p - Vec3{side * 8.1, 0.2, 1.4}, {1.1, 2.0, 1.4}), 1.2);
        // Condyle meeting the skull base in front of the ear.
        mandible = smoothUnion(mandible, ellipsoid(p - Vec3{side * 7.6, 1.2, 9.0}, {1.5, 1.2, 1.6}), 1.0);
    }
    if (p.z < 5.5 && p.y < -2.0)
        mandible = smoothUnion(mandible, toothRow(p, -8.4, 4.8, 2.0, 4.0, 7), 0.25);
    return smoothUnion(d, mandible, 0.6);
}

} // namespace

namespace models {

meshkit::Mesh skull()
{
    meshkit::Mesh mesh = meshkit::meshSdf(skullField, {{-10.6, -16.2, -2.2}, {10.6, 14.8, 28.4}}, 0.15);
    // Where two teeth graze each other the mesher can leave a flat sliver.
    shapes::dropSpecks(mesh, 0.01);
    return mesh;
}

} // namespace models
