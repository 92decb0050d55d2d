#ifndef MESHCHECK_H
#define MESHCHECK_H

#include "meshkit.h"

#include <string>

// Checks that guard every generated model: the reader and the smoothing rule
// treat corners with bit-identical positions as one vertex, so all checks do.
namespace meshkit {

// One id per distinct position, in order of first use.
std::vector<std::uint32_t> positionIds(const Mesh &mesh);

// The root of i in a union-find forest, halving the path on the way.
std::uint32_t findRoot(std::vector<std::uint32_t> &parent, std::uint32_t i);

Box bounds(const Mesh &mesh);

// Signed volume enclosed by the whole mesh; positive when it faces outward.
double volume(const Mesh &mesh);

// Empty when the mesh is closed (every edge in exactly two triangles, once in
// each direction), free of degenerate triangles and every connected component
// encloses a positive volume; otherwise the first fault found.
std::string checkMesh(const Mesh &mesh);

} // namespace meshkit

#endif
