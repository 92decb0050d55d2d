#ifndef MESHFILES_H
#define MESHFILES_H

#include "meshkit.h"

#include <string>
#include <vector>

// The two files the bundle carries per model.
namespace meshkit {

// Binary STL: 80-byte header, count, 50-byte records with unit face normals.
std::vector<char> stlBytes(const Mesh &mesh, const std::string &header);

// Mesh buffer file: one smoothed unit normal per corner in STL order. At each
// vertex the triangles meeting there are grouped across shared edges whose
// face normals differ by less than creaseDegrees; each group is smoothed by
// the normalised plain sum of its unit face normals.
std::vector<char> normalBytes(const Mesh &mesh, double creaseDegrees);

bool writeFile(const std::string &path, const std::vector<char> &bytes);

} // namespace meshkit

#endif
