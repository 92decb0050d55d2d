#include "../easing.h"
#include "../meshcheck.h"
#include "../models.h"
#include "../sdf.h"
#include "shapes.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace sdf;

namespace {

// One crown: a rounded box standing on the dental arch, its long side along
// the arch; canines are drawn as a blunt point instead.
struct Tooth
{
    Vec3 centre;
    Mat3 toLocal; // turns the arch's direction at the tooth onto +x
    Vec3 half;
    double radius = 0.0;
    bool canine = false;
    double tipZ = 0.0;
};

// Width along the arch, depth across it, the biting edge's height and the
// corner rounding, from the midline back: two incisors, a canine, two
// premolars and three molars.
struct ToothSize
{
    double width;
    double depth;
    double edge;
    double radius;
};

// Teeth of one jaw on a half ellipse about (0, centreY), the front tooth
// facing -y. Crowns run from their biting edge to rootZ, inside the bone.
std::vector<Tooth> dentalArch(double a, double b, double centreY, double rootZ, const std::array<ToothSize, 8> &sizes)
{
    // Arc length along the ellipse, so each tooth takes its own width.
    constexpr int steps = 4000;
    std::vector<double> length(steps + 1, 0.0);
    const double dt = 2.0 / steps;
    for (int i = 1; i <= steps; ++i) {
        const double t = (i - 0.5) * dt;
        length[i] = length[i - 1] + std::hypot(a * std::cos(t), b * std::sin(t)) * dt;
    }
    const auto paramAt = [&](double s) {
        const auto it = std::lower_bound(length.begin(), length.end(), s);
        return double(it - length.begin()) * dt;
    };

    std::vector<Tooth> teeth;
    for (double side : {1.0, -1.0}) {
        double along = 0.0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const ToothSize &size = sizes[i];
            const double t = paramAt(along + 0.5 * size.width);
            along += size.width;
            // A fixed, different wobble on each side keeps the rows from
            // looking cast.
            const double wobble = std::sin(12.9898 * double(i) + 78.233 * side + 3.0 * rootZ);
            const double edge = size.edge + 0.13 * wobble;
            Tooth tooth;
            tooth.centre = {side * a * std::sin(t), centreY - b * std::cos(t), 0.5 * (edge + rootZ)};
            const double heading = std::atan2(b * std::sin(t), a * std::cos(t)) + 0.08 * wobble;
            tooth.toLocal = rotationZ(-(side > 0.0 ? heading : M_PI - heading));
            tooth.half = {0.5 * size.width - 0.02, 0.5 * size.depth, 0.5 * std::abs(rootZ - edge)};
            tooth.radius = size.radius;
            tooth.canine = i == 2;
            tooth.tipZ = edge;
            teeth.push_back(tooth);
        }
    }
    return teeth;
}

double teethDistance(const Vec3 &p, const std::vector<Tooth> &teeth)
{
    double d = 1e9;
    for (const Tooth &tooth : teeth) {
        const Vec3 offset = p - tooth.centre;
        if (std::abs(offset.x) > 2.0 || std::abs(offset.y) > 2.0) {
            d = std::min(d, std::max(std::abs(offset.x), std::abs(offset.y)) - 1.5);
            continue;
        }
        if (tooth.canine) {
            const Vec3 root{tooth.centre.x, tooth.centre.y, 2.0 * tooth.centre.z - tooth.tipZ};
            const double toward = tooth.tipZ < root.z ? 1.0 : -1.0;
            const Vec3 tip{tooth.centre.x, tooth.centre.y, tooth.tipZ + toward * 0.25};
            d = std::min(d, roundCone(p, tip, root, 0.25, tooth.half.x + 0.05));
        } else {
            d = std::min(d, roundBox(tooth.toLocal * offset, tooth.half, tooth.radius));
        }
    }
    return d;
}

const std::vector<Tooth> &upperTeeth()
{
    static const std::vector<Tooth> teeth = dentalArch(4.3, 8.4, -8.2, 7.4,
                                                       {{{1.25, 0.9, 4.75, 0.3},
                                                         {0.98, 0.8, 4.85, 0.3},
                                                         {1.1, 1.05, 4.6, 0.4},
                                                         {1.0, 1.25, 5.05, 0.34},
                                                         {1.0, 1.3, 5.1, 0.34},
                                                         {1.45, 1.55, 5.1, 0.35},
                                                         {1.3, 1.5, 5.15, 0.35},
                                                         {1.15, 1.4, 5.2, 0.35}}});
    return teeth;
}

// Their edges stop short of the upper row's, so the bite shows as a thin
// dark line from the front.
const std::vector<Tooth> &lowerTeeth()
{
    static const std::vector<Tooth> teeth = dentalArch(4.0, 7.8, -7.8, 2.9,
                                                       {{{0.78, 0.8, 4.35, 0.28},
                                                         {0.86, 0.8, 4.3, 0.28},
                                                         {1.0, 1.0, 4.4, 0.4},
                                                         {1.05, 1.15, 4.5, 0.34},
                                                         {1.05, 1.2, 4.6, 0.34},
                                                         {1.6, 1.45, 4.75, 0.35},
                                                         {1.5, 1.4, 4.8, 0.35},
                                                         {1.3, 1.35, 4.85, 0.35}}});
    return teeth;
}

// Slab of a 2D distance d2 over |w| <= halfThickness, as sdf::extrude but
// with a plain square root: std::hypot is several times slower, and this
// runs for every sample near the face.
double slab(double d2, double w, double halfThickness)
{
    const double dw = std::abs(w) - halfThickness;
    const double a = std::max(d2, 0.0);
    const double b = std::max(dw, 0.0);
    return std::min(std::max(d2, dw), 0.0) + std::sqrt(a * a + b * b);
}

// A cavity that opens at depth 0 with the cross-section given by the 2D
// field `section`, keeps its width down to depth `straight` and then narrows
// to a point at depth `length`, as the ear's canal does.
template<typename Section>
double taperedCavity(double across, double depth, double up, double length, const Section &section,
                     double straight)
{
    const double f = std::clamp(1.0 - (depth - straight) / (length - straight), 0.02, 1.0);
    const double walls = section(across / f, up / f) * f;
    return std::max({walls, -depth - 4.0, depth - length});
}

// The saver's eye, with the only light just behind it, in the model's own
// units before it is fitted to its box: straight in front of the face.
constexpr Vec3 viewpoint{0.0, -55.6, 13.9};

// A cavity whose mouth, at `mouth`, has the cross-section given by the 2D
// field `section(x, z, f)` at scale f = 1, seen from the viewpoint: behind
// the mouth it follows the lines of sight, its width f going as
// (1 - depth / length)^power, so its walls meet the headlight at a grazing
// angle that shrinks with depth and the cavity reads dark, darkest at its
// centre. As it narrows its centre moves by `apex` in the mouth's plane, so
// the walls on that side stay dark while those opposite slope in towards the
// light. Where the width has shrunk to `throat` it goes on as a narrow duct
// that climbs by `rise` until it ends at depth `end`: its end, which faces
// the light, hides behind the duct's own wall instead of showing as a bright
// dot. The section keeps its corners at least a few samples round as it
// shrinks: a corner scaled down with the rest leaves a crease finer than the
// mesh that shows as a dotted line down the cavity.
template<typename Section>
double sightCavity(const Vec3 &p, const Vec3 &mouth, double turn, const Section &section, double length,
                   double power, double throat, double rise, double end, std::array<double, 2> apex = {0.0, 0.0})
{
    const double depth = p.y - mouth.y;
    // Where the line of sight through p crosses the mouth's plane.
    const double toMouth = (mouth.y - viewpoint.y) / std::max(p.y - viewpoint.y, 1.0);
    const double x = viewpoint.x + (p.x - viewpoint.x) * toMouth - mouth.x;
    const double z = viewpoint.z + (p.z - viewpoint.z) * toMouth - mouth.z;
    const double f = std::max(std::pow(std::clamp(1.0 - depth / length, 0.0, 1.0), power), throat);
    const double throatDepth = length * (1.0 - std::pow(throat, 1.0 / power));
    const double climb = std::clamp((depth - throatDepth) / (end - throatDepth), 0.0, 1.0);
    // The section turned about the line of sight.
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const double across = c * x + s * z - apex[0] * (1.0 - f);
    const double up = -s * x + c * z - apex[1] * (1.0 - f) - rise * climb;
    const double walls = section(across, up, f) / toMouth;
    return std::max({walls, -depth - 4.0, depth - end});
}

double craniumField(const Vec3 &p)
{
    // A round vault, highest over the ears, with a narrower frontal bone
    // rising steeply over the brow and a short, steep back: the box is
    // deeper than a skull, so the face and the occipital bump take up the
    // depth and the vault itself stays about as long as it is tall.
    double d = ellipsoid(p - Vec3{0.0, 1.2, 16.2}, {10.2, 10.6, 12.0});
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, -5.5, 17.2}, {8.4, 9.6, 9.0}), 4.5);
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 7.4, 17.4}, {7.0, 5.2, 8.4}), 3.0);
    for (double side : {-1.0, 1.0}) {
        // Parietal bosses: high, back corners of the vault, which give the
        // back view its house-like outline.
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 6.8, 2.6, 22.2}, {3.2, 4.0, 3.2}), 3.0);
    }
    // Flattened side walls, widest at the parietal bosses. Below them the
    // walls draw in towards the mastoids, more so behind the ears, so from
    // the back the outline is a house with sloping walls, and the cheek
    // arches and the jaw's angles show beyond its foot.
    const double behind = std::clamp((p.y + 1.0) / 4.0, 0.0, 1.0);
    // Soft hinges, as a kink shows as a line on the side.
    const auto hinge = [](double below, double width) { return below + std::sqrt(below * below + width * width); };
    // Above the ear, from the temples back, the lower wall draws in further,
    // so from behind the cheek arches' roots stand out beyond it; the bone
    // round the ear opening stays out, so the opening keeps its rim.
    const double aboveEar = easing::smoothstep(21.0, 12.0, p.z) * easing::smoothstep(10.0, 13.0, p.z);
    const double earRim =
        easing::smoothstep(2.0, 3.8, std::sqrt((p.y - 0.4) * (p.y - 0.4) + (p.z - 10.8) * (p.z - 10.8)));
    const double lowWall =
        1.8 * (1.0 - 0.4 * behind) * easing::smoothstep(-8.0, -4.0, p.y) * aboveEar * earRim;
    const double drawIn = 0.07 * hinge(22.0 - p.z, 3.0) + 0.1 * behind * hinge(20.0 - p.z, 3.0) + lowWall;
    d = smoothIntersection(d, (std::abs(p.x) - 9.9 + drawIn) / 1.3, 4.0);
    // The skull's underside rises from the face to the occiput and curls
    // up under the back, so from behind the occiput turns away below the
    // nuchal ridge instead of showing a lit band.
    // Towards the sides the turn comes lower, so from behind its edge, the
    // nuchal line, arches from the mastoids up to the middle.
    const double curl = std::clamp(p.y - 9.0, 0.0, 6.0);
    const double arch = 0.08 * std::min(p.x * p.x, 49.0) * std::clamp((p.y - 4.0) / 5.0, 0.0, 1.0);
    d = smoothIntersection(d, (6.0 + 0.28 * p.y + 0.09 * curl * curl - arch - p.z) / 1.9, 4.0);
    // Skull base between the jaw joints, seen from behind under the occiput,
    // and the bone behind the upper teeth, so the view between the jaw's
    // branches meets bone rather than the background. It is thin and high
    // enough for the condyles to hang below it as knobs of their own.
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, 2.8, 8.8}, {3.8, 4.0, 1.8}), 2.5);
    // The occipital condyles, two knobs on the skull base where the spine
    // would sit, which from behind tell the base from a plain bar.
    for (double side : {-1.0, 1.0})
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 1.5, 4.4, 6.8}, {0.7, 1.3, 0.6}), 0.8);
    // The occiput: one broad, low swell on the lower back, wider than tall,
    // raised by a soft falloff rather than joined on, so it has no rim and
    // the headlight's highlight spreads instead of gathering into a spot.
    // Its crest is the back's furthest point, which the base's footprint follows.
    const double swellAcross = p.x / 6.5;
    const double swellUp = (p.z - 13.4) / 5.0;
    d -= 2.29 * std::exp(-(swellAcross * swellAcross + swellUp * swellUp)) * easing::smoothstep(6.0, 11.0, p.y);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, -4.2, 7.9}, {3.6, 2.2, 1.6}, 1.0), 2.0);
    for (double side : {-1.0, 1.0}) {
        // Temple hollow in front of the ear, spanned by the cheek arch.
        d = smoothSubtraction(d, ellipsoid(p - Vec3{side * 10.5, -6.0, 14.0}, {1.8, 4.6, 3.8}), 2.0);
        // Deep hollow under the cheek arch, where the jaw's branch rises,
        // so the arch stands free and the branch shows from the side; it
        // stops in front of the joint, which stays seated in bone.
        d = smoothSubtraction(d, ellipsoid(p - Vec3{side * 9.8, -4.8, 8.6}, {3.0, 3.0, 3.2}), 1.5);
        // Mastoid behind the ear, a point reaching down, inside the
        // wall's sloping line, so from behind it is the outline's foot.
        d = smoothUnion(d, roundCone(p, {side * 6.6, 2.0, 11.0}, {side * 6.3, 2.1, 7.3}, 1.6, 0.85), 1.6);
        // Plate behind the upper molars, down to the level of the bite, so
        // the gap between the teeth and the jaw's branch shows bone in
        // shadow rather than the background. Its foot rises towards the
        // back, so from behind it stays out of sight under the skull base.
        // The slant stretches distances, hence the division.
        const Vec3 pterygoid{p.x - side * 3.9, p.y + 5.4, p.z - 6.7 - 0.5 * (p.y + 5.4)};
        d = smoothUnion(d, roundBox(pterygoid, {0.45, 2.6, 2.3}, 0.4) / 1.12, 1.2);
        // Root of the cheek arch over the jaw joint: the roof of the socket
        // the jaw's condyle sits in, so the jaw hangs from the skull.
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 7.9, -1.4, 11.5}, {1.61, 2.2, 1.0}), 1.2);
    }
    return d;
}

double faceField(const Vec3 &p, double d)
{
    // Brow ridge over the eyes, following the forehead's curve and jutting
    // over the sockets, so the profile steps out above the eyes.
    for (double side : {-1.0, 1.0})
        d = smoothUnion(d, roundCone(p, {0.0, -14.95, 15.9}, {side * 6.1, -12.9, 16.2}, 1.0, 0.7), 2.0);
    // Upper face around the eyes and nose, and the maxilla beneath it.
    d = smoothUnion(d, roundBox(p - Vec3{0.0, -11.0, 13.4}, {5.9, 3.6, 2.9}, 2.2), 2.5);
    d = smoothUnion(d, roundBox(p - Vec3{0.0, -11.2, 9.0}, {4.4, 3.2, 2.2}, 1.8), 2.0);
    // Bone holding the upper teeth, on the same arch as the teeth.
    if (boxDistance(p, {-5.1, -17.4, 6.4}, {5.1, 1.6, 9.4}) < d + 1.2) {
        const double upperRidge = slab(filledEllipse(p.x, p.y + 8.2, 4.6, 8.6), p.z - 7.9, 1.0) - 0.45;
        d = smoothUnion(d, upperRidge, 1.2);
    }
    // The upper jaw juts forward from under the nose to the teeth.
    d = smoothUnion(d, ellipsoid(p - Vec3{0.0, -13.8, 8.7}, {3.3, 1.7, 1.5}), 1.5);
    // Nasal bones between the eyes.
    d = smoothUnion(d, roundCone(p, {0.0, -14.6, 14.6}, {0.0, -16.3, 12.4}, 0.85, 0.5), 1.0);
    for (double side : {-1.0, 1.0}) {
        // The face's outer corner in front of the socket's outer rim is open,
        // so from the side the socket shows as a notch under the brow, and
        // behind the rim the temple is a hollow above the cheek arch.
        d = smoothSubtraction(d, ellipsoid(p - Vec3{side * 7.0, -15.0, 13.4}, {3.0, 3.2, 1.9}), 0.6);
        // The hollow stops short of the socket's outer wall, which is thin.
        const double temple = ellipsoid(p - Vec3{side * 9.3, -7.0, 13.8}, {2.7, 3.3, 3.2});
        d = smoothSubtraction(d, smoothIntersection(temple, 7.0 - side * p.x, 1.0), 1.0);
        // Cheek bone under the socket's outer, lower rim: a broad, flat plate
        // facing forwards and out, and the outer rim a slim bar set back from
        // the nose and curving back from the brow. The plate's corners are
        // rounded broadly and its top slopes down to the front, so no corner
        // stands as a knob under the socket.
        const Vec3 cheek = rotationZ(side * 0.4) * (p - Vec3{side * 5.9, -10.9, 10.7});
        const double face = roundRect(cheek.y, cheek.z + 0.2 - 0.12 * cheek.y, 1.85, 1.2, 0.8);
        const double plate = slab(face, cheek.x, 0.05) - 0.75;
        d = smoothUnion(d, plate, 1.5);
        // The rim bows back and out at mid-height by a smooth shift, so it
        // bends without a joint, and its foot runs down into the plate; the
        // shift stretches distances, hence the division.
        const double down = std::clamp((16.0 - p.z) / 4.6, 0.0, 1.0);
        const double rimBow = std::sin(M_PI * down);
        const Vec3 rim{p.x - side * 0.45 * rimBow, p.y - 0.9 * rimBow, p.z};
        d = smoothUnion(d, roundCone(rim, {side * 6.1, -12.6, 16.0}, {side * 6.3, -11.4, 10.4}, 0.6, 0.55) / 1.3,
                        1.1);
        // The socket's outer wall behind the rim, backing the temple hollow.
        d = smoothUnion(d, roundBox(p - Vec3{side * 6.55, -10.2, 13.4}, {0.35, 1.1, 1.7}, 0.35), 1.2);
    }

    for (double side : {-1.0, 1.0}) {
        // Eye sockets: rounded squares, the outer corner a little lower and
        // the upper rim an arch under the brow, deep horns whose duct ends
        // well inside the vault. Their depths lie up and towards the nose, so
        // the floor and outer wall slope in lit and the socket reads hollow.
        const auto orbit = [](double x, double z, double f) {
            const double arch = 0.12 * x * x / f * easing::smoothstep(-2.15 * f, 2.15 * f, z);
            return roundRect(x, z + arch, 2.35 * f, 2.15 * f, smoothUnion(1.7, 2.15 * f, 0.5));
        };
        const double socket =
            sightCavity(p, {side * 3.45, -14.2, 13.4}, side * 0.14, orbit, 22.9, 1.2, 0.08, 0.45, 23.5,
                        {-side * 1.3, 1.0});
        // The lower and outer rims roll into the socket, a lit edge grading
        // into its walls; the upper rim stays crisp under the brow.
        const double below = easing::smoothstep(0.5, -1.5, p.z - 13.4);
        const double outside = easing::smoothstep(0.0, 2.0, side * p.x - 3.45);
        d = smoothSubtraction(d, socket, 0.3 + 1.2 * below + (1.8 - 1.2 * below) * outside);
    }
    // Hollows under the cheek bones, beside the nose, so the face below the
    // eyes is not a flat plate.
    for (double side : {-1.0, 1.0})
        d = smoothSubtraction(d, ellipsoid(p - Vec3{side * 5.4, -13.0, 8.6}, {2.0, 1.1, 1.3}), 1.8);
    // Ear openings behind the jaw joints.
    const double ear = taperedCavity(p.y - 0.4, 10.2 - std::abs(p.x), p.z - 10.8, 6.5,
                                     [](double y, double z) { return std::sqrt(y * y + z * z) - 1.3; }, 2.0);
    d = smoothSubtraction(d, ear, 0.3);
    // Nasal opening: a pear with a sharp rim, pointed at the top under the
    // nasal bones and widest low down.
    const auto aperture = [](double x, double z, double f) {
        const double tip = smoothUnion(0.35 + 0.4 * (1.0 - f), 1.3 * f, 0.3);
        return roundCone(Vec3{x, 0.0, z}, {0.0, 0.0, -0.85 * f}, {0.0, 0.0, 1.8 * f}, 1.3 * f, tip);
    };
    const double nose = sightCavity(p, {0.0, -14.3, 10.6}, 0.0, aperture, 18.0, 2.0, 0.08, 0.4, 15.0);
    d = smoothSubtraction(d, nose, 0.25);

    // Cheek arches running back to the ear over the temple hollow: flat
    // bars, taller than thick, their top and bottom edges fully rounded,
    // bowed outwards and sagging a little by a smooth shift of their centre
    // rather than a joint, which would show as a crease. They grow out of
    // the cheek bone by a wide blend, tall, and slim down towards the ear,
    // where they sink into the skull.
    for (double side : {-1.0, 1.0}) {
        const double along = std::clamp((p.y + 10.0) / 9.2, 0.0, 1.0);
        const double x = 6.9 + 1.3 * along + 0.6 * std::sin(M_PI * along);
        const double z = 10.6 + 0.6 * along - 0.35 * std::sin(M_PI * along);
        // The centre's drift along y stretches distances, hence the division.
        const double bar = roundRect(p.x - side * x, p.z - z, 0.36, 0.95 - 0.35 * along, 0.36) / 1.06;
        d = smoothUnion(d, std::max({bar, -10.8 - p.y, p.y + 0.4}), 1.4 - 0.5 * along);
    }
    return d;
}

double mandibleField(const Vec3 &p)
{
    // Body: a U of bone, its lower edge rising from the chin to the angle.
    // Its sides lean in a little towards the lower edge, so the jaw does not
    // bulge like a bowl. It rises more steeply behind the last molar,
    // rounding into the angle.
    // The rise starts on a soft hinge, as a kink shows as a crease down the side.
    const double behindMolars = p.y + 8.0;
    const double rise = 0.5 * (behindMolars + std::sqrt(behindMolars * behindMolars + 2.0));
    // The body is no taller than the lower teeth need, so it reads as a
    // lean bar of bone rather than as jowls.
    const double centreZ = 1.07 + 0.13 * (p.y + 13.9) + 0.4 * rise;
    // Towards the front the U opens out into a flat stretch across the
    // chin, so from the front the jaw ends square rather than in a point.
    const double lean = 1.0 + 0.09 * std::max(centreZ - p.z, 0.0);
    const double flat = 0.7 * easing::smoothstep(9.0, 14.0, -p.y);
    const double x = std::max(std::abs(p.x) - flat, 0.0);
    // The tube is squashed harder below its middle, so the lower border
    // turns under as a firm edge rather than a rounded roll.
    const double squash = p.z < centreZ ? 0.75 : 0.6;
    double d = ellipseTube(Vec3{x * lean, p.y + 2.8, (p.z - centreZ) * squash}, 5.9, 11.9, 0.76);
    d = smoothIntersection(d, p.y + 3.2, 1.0);
    // Alveolar ridge under the lower teeth.
    const double ridge = ellipseTube(Vec3{p.x, p.y + 7.8, (p.z - 2.0) * 0.6}, 3.9, 7.2, 0.75);
    d = smoothUnion(d, smoothIntersection(ridge, p.y + 7.3, 0.8), 1.2);
    // Chin: a rounded triangle standing out below a shallow hollow under
    // the incisors, on a broad, flat foot that ends in a knob at each side.
    d = smoothSubtraction(d, ellipsoid(p - Vec3{0.0, -15.85, 2.6}, {2.0, 0.5, 0.7}), 0.7);
    d = smoothUnion(d, roundCone(p, {0.0, -15.0, 1.1}, {0.0, -15.3, 2.1}, 0.8, 0.4), 0.9);
    d = smoothUnion(d, segment(p, {-2.1, -14.5, 0.9}, {2.1, -14.5, 0.9}, 0.85), 1.0);
    for (double side : {-1.0, 1.0}) {
        // Ramus: a plate rising from the angle, with the coronoid point in
        // front and the joint's neck behind, the notch between them.
        // Its back edge leans back from the angle up to the joint, and the
        // angle is rounded off and turned a little outwards.
        static const std::vector<std::array<double, 2>> ramus{
            {-2.3, 4.9}, {-1.8, 6.3}, {-1.3, 7.7}, {-0.9, 9.3}, {-1.0, 10.2}, {-1.7, 9.9}, {-2.3, 8.6},
            {-3.1, 8.2}, {-3.9, 8.8}, {-4.4, 10.3}, {-4.9, 9.6}, {-5.1, 7.8}, {-5.6, 5.8}, {-6.6, 4.8},
            {-5.5, 3.8}, {-4.4, 3.4}, {-3.6, 3.5}, {-3.0, 3.8}, {-2.6, 4.3}};
        // It thickens inwards towards the angle, so from behind the angles
        // read as the corners of a jaw rather than thin posts.
        const double flare = 0.2 * std::max(5.0 - p.z, 0.0);
        const double thickness = 0.1 + 0.06 * std::max(8.0 - p.z, 0.0);
        // Towards its front edge the plate sinks into the body, so the edge
        // fades out along the jaw instead of crossing it as a board's edge.
        const double sink = 0.3 * std::max(-p.y - 3.5, 0.0);
        const double plate = slab(polygon(ramus, p.y, p.z), p.x - side * (5.95 + flare - sink), thickness) - 0.4;
        d = smoothUnion(d, plate, 1.8);
        // Condyle in the joint in front of the ear.
        d = smoothUnion(d, ellipsoid(p - Vec3{side * 7.3, -1.3, 10.3}, {1.5, 0.9, 0.8}), 0.8);
    }
    return d;
}

double skullField(const Vec3 &p)
{
    const double bound = boxDistance(p, {-10.5, -17.8, -1.0}, {10.5, 14.8, 28.5});
    if (bound > 1.0)
        return bound;

    double d = faceField(p, craniumField(p));
    // The teeth and the jaw are only worked out near where they lie: beyond
    // their boxes they cannot change the blend.
    if (std::abs(p.x) < 6.5 && p.y < -4.5 && p.z > 1.8 && p.z < 8.5) {
        d = smoothUnion(d, teethDistance(p, upperTeeth()), 0.2);
        d = std::min(d, teethDistance(p, lowerTeeth()));
    }
    if (boxDistance(p, {-8.3, -17.0, -0.5}, {8.3, 0.5, 11.6}) < d + 0.6)
        d = smoothUnion(d, mandibleField(p), 0.6);
    return d;
}

// Moves the vertices on the walls of the eye sockets and the nasal opening
// onto the field's zero level. The mesher leaves its vertices a little off a
// surface that runs almost along a grid axis, one step per voxel layer, and
// seen down the cavity those steps show as rings.
void settleCavityWalls(meshkit::Mesh &mesh)
{
    // The vertices lie within a fraction of a voxel of the surface, where
    // the field is close to linear: one Newton step is enough.
    constexpr double h = 0.01;
    tbb::parallel_for(std::size_t(0), mesh.vertices.size(), [&mesh](std::size_t i) {
        auto &vertex = mesh.vertices[i];
        const Vec3 p{vertex[0], vertex[1], vertex[2]};
        if (p.y < -13.0 || std::abs(p.x) > 6.5 || p.z < 8.0 || p.z > 18.5)
            return;
        const double d = skullField(p);
        const Vec3 g{(skullField(p + Vec3{h, 0.0, 0.0}) - d) / h, (skullField(p + Vec3{0.0, h, 0.0}) - d) / h,
                     (skullField(p + Vec3{0.0, 0.0, h}) - d) / h};
        const double g2 = g.x * g.x + g.y * g.y + g.z * g.z;
        if (g2 < 1e-6)
            return;
        const Vec3 q = p - g * (d / g2);
        vertex = {float(q.x), float(q.y), float(q.z)};
    });
}

// The display base's profile from its foot up, as the inset of its outline
// from the footprint and the height above the floor: a thin foot with a
// ledge, a plain band and a quarter round rolling into the top, which ends
// in a narrow flat ring so the round's smoothed normals stay off the top.
const std::vector<std::array<double, 2>> &baseProfile()
{
    static const std::vector<std::array<double, 2>> profile = [] {
        std::vector<std::array<double, 2>> points{{0.0, 0.0}, {0.0, 0.35}, {0.3, 0.35}, {0.3, 2.25}};
        constexpr int steps = 8;
        constexpr double radius = 0.75;
        for (int i = 1; i <= steps; ++i) {
            const double angle = M_PI / 2.0 * i / steps;
            points.push_back({0.3 + radius * (1.0 - std::cos(angle)), 2.25 + radius * std::sin(angle)});
        }
        points.push_back({1.35, 3.0});
        return points;
    }();
    return profile;
}

// The base's outline at an inset: the footprint's rectangle with its corners
// rounded about fixed centres, so every inset keeps the same corners.
std::vector<shapes::Point2> baseOutline(const meshkit::Box &footprint, double inset)
{
    constexpr double cornerRadius = 1.8;
    std::vector<shapes::Point2> points
        = shapes::roundedRectangle(0.5 * (footprint.max.x - footprint.min.x) - inset,
                                   0.5 * (footprint.max.y - footprint.min.y) - inset, cornerRadius - inset, 8);
    for (shapes::Point2 &point : points) {
        point[0] += 0.5 * (footprint.min.x + footprint.max.x);
        point[1] += 0.5 * (footprint.min.y + footprint.max.y);
    }
    return points;
}

// The turned post that holds the skull up under its cranial base, as the
// radius and the height above the base's top: a stepped foot of two rounded
// discs, a cove sweeping in to a stout stem, and a collar under the bone,
// a cove flaring out to a bead, with the stem going on up into the bone.
// Its foot starts inside the base.
const std::vector<std::array<double, 2>> &postProfile()
{
    static const std::vector<std::array<double, 2>> profile = [] {
        constexpr double stem = 1.05;
        constexpr int steps = 12;
        constexpr int roundSteps = 6;
        std::vector<std::array<double, 2>> points{{2.9, -0.3}, {2.9, 0.1}};
        // A disc's upper edge, rounded off from its side to its top.
        const auto quarterRound = [&points](double radius, double height, double round) {
            for (int i = 1; i <= roundSteps; ++i) {
                const double angle = M_PI / 2.0 * i / roundSteps;
                points.push_back({radius - round + round * std::cos(angle), height + round * std::sin(angle)});
            }
        };
        quarterRound(2.9, 0.1, 0.22);
        points.push_back({2.2, 0.32});
        points.push_back({2.2, 0.55});
        quarterRound(2.2, 0.55, 0.22);
        for (int i = 1; i <= steps; ++i) {
            const double angle = M_PI / 2.0 * i / steps;
            points.push_back({stem + 0.93 * (1.0 - std::sin(angle)), 0.77 + 1.2 * (1.0 - std::cos(angle))});
        }
        for (int i = 0; i <= steps; ++i) {
            const double angle = M_PI / 2.0 * i / steps;
            points.push_back({stem + 0.35 * (1.0 - std::cos(angle)), 4.95 + 0.35 * std::sin(angle)});
        }
        for (int i = 1; i <= steps; ++i) {
            const double angle = M_PI * i / steps;
            points.push_back({stem + 0.35 + 0.25 * std::sin(angle), 5.55 - 0.25 * std::cos(angle)});
        }
        points.push_back({stem, 5.8});
        points.push_back({stem, 8.0});
        return points;
    }();
    return profile;
}

// The name plate's profile, as the inset of its outline from the plate's
// edge and its rise off the base's front face: a bevelled frame, then a
// shallow chamfer down to the flat field, which shades softly where a steep
// narrow step shows as a dotted line from the side; narrow flat rings on
// either side keep its smoothed normals off the frame and the field. Its
// back starts inside the base.
const std::vector<std::array<double, 2>> &plateProfile()
{
    static const std::vector<std::array<double, 2>> profile{
        {0.0, -0.1}, {0.0, 0.04}, {0.1, 0.14}, {0.27, 0.14}, {0.3, 0.14}, {0.42, 0.08}, {0.45, 0.08}};
    return profile;
}

std::vector<shapes::Point2> circle(double radius)
{
    constexpr int points = 56;
    std::vector<shapes::Point2> ring;
    for (int k = 0; k < points; ++k) {
        const double angle = 2.0 * M_PI * k / points;
        ring.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return ring;
}

} // namespace

namespace models {

meshkit::Mesh skull()
{
    meshkit::Mesh mesh = meshkit::meshSdf(skullField, {{-10.6, -18.0, -1.2}, {10.6, 15.0, 28.6}}, 0.15);
    // Where two teeth graze each other the mesher can leave a flat sliver.
    shapes::dropSpecks(mesh, 0.01);
    settleCavityWalls(mesh);

    // The skull stands on a display base that takes over its footprint and
    // its floor: it shrinks about its crown, keeping its top, until its chin
    // sinks a little into the base's top, so it rests there rather than
    // touching at a point.
    const meshkit::Box box = meshkit::bounds(mesh);
    constexpr double sink = 0.5;
    const double baseTop = box.min.z + baseProfile().back()[1];
    const double scale = (box.max.z - baseTop + sink) / (box.max.z - box.min.z);
    const Vec3 crown{0.5 * (box.min.x + box.max.x), 0.5 * (box.min.y + box.max.y), box.max.z};
    shapes::transform(mesh, [&](const Vec3 &p) { return crown + (p - crown) * scale; });

    std::vector<shapes::Ring> rings;
    for (const auto &[inset, height] : baseProfile())
        rings.push_back({box.min.z + height, baseOutline(box, inset)});
    mesh.append(shapes::loft(rings));

    // The post stands behind the jaw under the opening for the spine, so
    // the braincase is held up rather than hanging out over the base.
    std::vector<shapes::Ring> postRings;
    for (const auto &[radius, height] : postProfile())
        postRings.push_back({baseTop + height, circle(radius)});
    meshkit::Mesh post = shapes::loft(postRings);
    const Vec3 foramen = crown + (Vec3{0.0, 5.6, 0.0} - crown) * scale;
    shapes::transform(post, [&](const Vec3 &p) { return Vec3{p.x + foramen.x, p.y + foramen.y, p.z}; });
    mesh.append(post);

    // A blank name plate centred on the base's front face, so the piece reads
    // as an award; its brass is in the bone texture, in the directions it covers.
    const double faceY = box.min.y + baseProfile()[2][0];
    const double plateZ = box.min.z + 1.3;
    // Its corners are rounded about fixed centres, as the base's.
    constexpr double plateCorner = 0.5;
    std::vector<shapes::Ring> plateRings;
    for (const auto &[inset, rise] : plateProfile())
        plateRings.push_back({rise, shapes::roundedRectangle(6.3 - inset, 0.75 - inset, plateCorner - inset, 6)});
    meshkit::Mesh plate = shapes::loft(plateRings);
    shapes::transform(plate, [&](const Vec3 &p) { return Vec3{crown.x + p.x, faceY - p.z, plateZ + p.y}; });
    mesh.append(plate);
    return mesh;
}

} // namespace models
