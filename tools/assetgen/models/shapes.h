#ifndef SHAPES_H
#define SHAPES_H

#include "../meshkit.h"

#include <array>
#include <functional>
#include <vector>

// Explicit solids and placement helpers for the turned and boxed awards
// (Champions league, Golden globe, Grammy, Laurel).
namespace shapes {

using Point2 = std::array<double, 2>;

// A horizontal outline at height z, counter-clockwise seen from above and
// star-shaped about the z axis.
struct Ring
{
    double z;
    std::vector<Point2> points;
};

// Closed solid through rings of equal point count, stacked upward; both ends
// are closed by fans to the axis.
meshkit::Mesh loft(const std::vector<Ring> &rings);

// Rectangle of the given half extents about the origin whose corners are
// quarter circles of the given radius, counter-clockwise from the +x side,
// pointsPerCorner + 1 points per corner.
std::vector<Point2> roundedRectangle(double halfX, double halfY, double cornerRadius, int pointsPerCorner);

// The rounded rectangle with equal sides.
std::vector<Point2> roundedSquare(double halfWidth, double cornerRadius, int pointsPerCorner);

// Moves every vertex by a rotation, translation or orientation-preserving map.
void transform(meshkit::Mesh &mesh, const std::function<meshkit::Vec3(const meshkit::Vec3 &)> &map);

// Stretches z linearly so the mesh's lowest point stays and its highest lands at top.
void stretchTopTo(meshkit::Mesh &mesh, double top);

// Moves the mesh along z so its highest point lands at top.
void liftTopTo(meshkit::Mesh &mesh, double top);

// Scales the mesh uniformly about pivot so its highest point lands at top.
void scaleTopTo(meshkit::Mesh &mesh, const meshkit::Vec3 &pivot, double top);

// Drops connected components that enclose less than minVolume: specks the
// mesher leaves where a thin edge grazes the voxel grid, and inward-facing
// shells, hollows trapped where overlapping parts enclose a pocket, which no
// view can see.
void dropSpecks(meshkit::Mesh &mesh, double minVolume);

} // namespace shapes

#endif
