/*
 * Serialises a finished mesh into two byte buffers, an STL image and a list of smoothed corner
 * normals, and writes such buffers to disk. Both walk the triangles and their corners in the same
 * order, so the n-th normal belongs to the n-th STL corner; a change of order in one must be made
 * in the other. Both also start from the same face normals, which exist only for triangles with
 * area, so the mesh should have passed checkMesh first.
 */
#include "meshfiles.h"

#include "meshcheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numeric>

namespace meshkit {

namespace {

using Normal = std::array<double, 3>;

void putFloat(std::vector<char> &out, float value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4); // the generator runs on little-endian hosts only
    out.insert(out.end(), bytes, bytes + 4);
}

void putUint32(std::vector<char> &out, std::uint32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// The length must not be zero, as the division would then yield NaN or infinity.
Normal normalised(const Normal &n)
{
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    return {n[0] / len, n[1] / len, n[2] / len};
}

// The unit face normal exactly as a reader computes it from the stored floats.
Normal faceNormal(const Mesh &mesh, const std::array<std::uint32_t, 3> &t)
{
    const auto &a = mesh.vertices[t[0]];
    const auto &b = mesh.vertices[t[1]];
    const auto &c = mesh.vertices[t[2]];
    const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    return normalised({u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]});
}

} // namespace

std::vector<char> stlBytes(const Mesh &mesh, const std::string &header)
{
    // The whole file's size up front: the 80-byte header, the count, then
    // 50 bytes per triangle, so no append moves what is already written.
    std::vector<char> out;
    // 84 is the header plus the 4-byte count, and 50 is twelve floats plus two bytes, so two
    // triangles take 184 bytes.
    out.reserve(84 + 50 * mesh.triangles.size());
    out.resize(80, '\0');
    // The resize above has created the 80 bytes this copies into. A longer header is cut, a
    // shorter one stays padded with zeros.
    std::copy_n(header.begin(), std::min<std::size_t>(header.size(), 80), out.begin());
    putUint32(out, std::uint32_t(mesh.triangles.size()));
    for (const auto &t : mesh.triangles) {
        for (const double c : faceNormal(mesh, t))
            putFloat(out, float(c));
        for (const auto i : t)
            for (const float c : mesh.vertices[i])
                putFloat(out, c);
        // The format's 16-bit attribute field, left at zero, which completes the 50-byte record.
        out.push_back('\0');
        out.push_back('\0');
    }
    return out;
}

std::vector<char> normalBytes(const Mesh &mesh, double creaseDegrees)
{
    // The cosine falls as the angle grows, so "at most 40 degrees apart" becomes "dot product at
    // least 0.766".
    const double creaseCos = std::cos(creaseDegrees * M_PI / 180.0);
    const std::vector<std::uint32_t> id = positionIds(mesh);
    // Ids are dense from 0, so the largest plus one is their count.
    const std::size_t vertexCount = id.empty() ? 0 : *std::max_element(id.begin(), id.end()) + 1;
    const std::size_t triangleCount = mesh.triangles.size();

    std::vector<Normal> faces(triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t)
        faces[t] = faceNormal(mesh, mesh.triangles[t]);

    // Triangles around each vertex, as (triangle, corner) pairs.
    std::vector<std::uint32_t> start(vertexCount + 1, 0);
    // Counts go one slot late, so that the running sum turns them into start offsets: 2, 3 and 1
    // corners give 0, 2, 5, 6.
    for (const auto &t : mesh.triangles)
        for (const auto i : t)
            ++start[id[i] + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    // Write cursors that advance as the lists fill; start must stay intact for the loop over
    // vertices.
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    std::vector<std::uint32_t> around(3 * triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t)
        for (int k = 0; k < 3; ++k)
            around[fill[id[mesh.triangles[t][k]]]++] = std::uint32_t(3 * t + k);

    std::vector<Normal> corners(3 * triangleCount);
    std::vector<std::uint32_t> parent;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> neighbours; // (other vertex, local triangle)
    std::vector<Normal> sums;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const std::uint32_t first = start[v];
        const std::uint32_t n = start[v + 1] - first;
        parent.resize(n);
        std::iota(parent.begin(), parent.end(), 0u);
        neighbours.clear();
        // Each triangle has two edges at this vertex, filed under the vertex at their far end. The
        // sort then puts the triangles sharing an edge next to each other.
        for (std::uint32_t local = 0; local < n; ++local) {
            const std::uint32_t corner = around[first + local];
            const auto &t = mesh.triangles[corner / 3];
            neighbours.emplace_back(id[t[(corner % 3 + 1) % 3]], local);
            neighbours.emplace_back(id[t[(corner % 3 + 2) % 3]], local);
        }
        // Triangles that share an edge at this vertex join one group unless
        // the edge is a crease.
        std::sort(neighbours.begin(), neighbours.end());
        for (std::size_t i = 1; i < neighbours.size(); ++i) {
            if (neighbours[i].first != neighbours[i - 1].first)
                continue;
            const std::uint32_t a = neighbours[i - 1].second;
            const std::uint32_t b = neighbours[i].second;
            const Normal &na = faces[around[first + a] / 3];
            const Normal &nb = faces[around[first + b] / 3];
            // Joining is transitive: in a fan of facets 30 degrees apart, the first and third
            // share a group although they differ by 60.
            if (na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2] >= creaseCos)
                parent[findRoot(parent, a)] = findRoot(parent, b);
        }
        sums.assign(n, Normal{0.0, 0.0, 0.0});
        for (std::uint32_t local = 0; local < n; ++local) {
            const Normal &f = faces[around[first + local] / 3];
            Normal &s = sums[findRoot(parent, local)];
            s = {s[0] + f[0], s[1] + f[1], s[2] + f[2]};
        }
        for (std::uint32_t local = 0; local < n; ++local) {
            const std::uint32_t corner = around[first + local];
            const Normal &s = sums[findRoot(parent, local)];
            // Opposing normals can sum to almost nothing, which has no direction to normalise; a
            // length under 1e-6 falls back to the triangle's own normal.
            const bool cancelled = s[0] * s[0] + s[1] * s[1] + s[2] * s[2] < 1e-12;
            corners[corner] = cancelled ? faces[corner / 3] : normalised(s);
        }
    }

    std::vector<char> out;
    out.reserve(36 * triangleCount);
    for (const Normal &c : corners)
        for (const double x : c)
            putFloat(out, float(x));
    return out;
}

// Replaces an existing file. The folder must exist already, since ofstream creates none; if
// opening fails, the write does nothing and the result is false.
bool writeFile(const std::string &path, const std::vector<char> &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

} // namespace meshkit
