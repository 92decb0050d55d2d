/*
 * Judges whether a triangle mesh is fit to be written, and measures its bounds and volume.
 * checkMesh numbers the corners by exact position, then tests triangle shape, edge pairing and the
 * volume of each connected piece, returning at the first fault. The order matters, because the
 * later tests rely on what the earlier ones have ruled out. The mesh itself is only read.
 */
#include "meshcheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <numeric>
#include <sstream>

namespace meshkit {

namespace {

using Corner = std::array<float, 3>;

// A sixth of a · (b × c), the signed volume of the tetrahedron between the origin and the
// triangle. Corners (1,0,0), (0,1,0), (0,0,1) give 1/6; swapping two of them gives -1/6.
double tetraVolume(const Corner &a, const Corner &b, const Corner &c)
{
    return (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1])
            - double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0])
            + double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]))
        / 6.0;
}

} // namespace

std::uint32_t findRoot(std::vector<std::uint32_t> &parent, std::uint32_t i)
{
    // A root is its own parent. In the chain 3 to 2 to 1 to 0, a search from 3 repoints 3 at 1,
    // moves to 1 and ends at 0.
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

std::vector<std::uint32_t> positionIds(const Mesh &mesh)
{
    using Bits = std::array<std::uint32_t, 3>;
    struct BitsHash
    {
        std::size_t operator()(const Bits &b) const
        {
            return std::size_t(b[0]) * 73856093u ^ std::size_t(b[1]) * 19349663u ^ std::size_t(b[2]) * 83492791u;
        }
    };
    std::unordered_map<Bits, std::uint32_t, BitsHash> ids;
    ids.reserve(mesh.vertices.size());
    std::vector<std::uint32_t> result(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Bits key;
        std::memcpy(key.data(), mesh.vertices[i].data(), sizeof key);
        // The id offered is the map's size before insertion, so ids run from 0 without gaps. An
        // existing entry is left alone: positions A, B, A get 0, 1, 0.
        result[i] = ids.emplace(key, std::uint32_t(ids.size())).first->second;
    }
    return result;
}

Box bounds(const Mesh &mesh)
{
    // Starts inverted so that the first corner replaces both ends; a mesh without triangles
    // returns it unchanged. Vertices that no triangle uses do not count.
    Box box{{HUGE_VAL, HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL}};
    for (const auto &t : mesh.triangles)
        for (const auto i : t) {
            const Corner &v = mesh.vertices[i];
            box.min = {std::min(box.min.x, double(v[0])), std::min(box.min.y, double(v[1])),
                       std::min(box.min.z, double(v[2]))};
            box.max = {std::max(box.max.x, double(v[0])), std::max(box.max.y, double(v[1])),
                       std::max(box.max.z, double(v[2]))};
        }
    return box;
}

double volume(const Mesh &mesh)
{
    double sum = 0.0;
    for (const auto &t : mesh.triangles)
        sum += tetraVolume(mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
    return sum;
}

std::string checkMesh(const Mesh &mesh)
{
    std::ostringstream fault;
    if (mesh.triangles.empty())
        return "no triangles";
    const std::vector<std::uint32_t> id = positionIds(mesh);

    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        const auto &t = mesh.triangles[i];
        const Corner &a = mesh.vertices[t[0]];
        const Corner &b = mesh.vertices[t[1]];
        const Corner &c = mesh.vertices[t[2]];
        const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        const double w[3] = {double(c[0]) - b[0], double(c[1]) - b[1], double(c[2]) - b[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        // Twice the area. Measured against the longest squared edge, it gives a limit independent
        // of the model's scale; the negated test below also rejects NaN and triangles shrunk to a
        // point.
        const double area2 = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const double longest = std::max({u[0] * u[0] + u[1] * u[1] + u[2] * u[2],
                                         v[0] * v[0] + v[1] * v[1] + v[2] * v[2],
                                         w[0] * w[0] + w[1] * w[1] + w[2] * w[2]});
        // A triangle flatter than this has no trustworthy face normal.
        if (!(area2 > 1e-9 * longest)) {
            fault << "degenerate triangle " << i;
            return fault.str();
        }
    }

    // Every directed edge once, and its reverse once: closed, two triangles
    // per edge, and neighbours agree on orientation.
    std::vector<std::uint64_t> edges;
    edges.reserve(3 * mesh.triangles.size());
    for (const auto &t : mesh.triangles)
        for (int k = 0; k < 3; ++k)
            edges.push_back(std::uint64_t(id[t[k]]) << 32 | id[t[(k + 1) % 3]]);
    std::sort(edges.begin(), edges.end());
    if (const auto dup = std::adjacent_find(edges.begin(), edges.end()); dup != edges.end()) {
        fault << "edge " << (*dup >> 32) << "-" << (*dup & 0xffffffffu) << " used twice in one direction";
        return fault.str();
    }
    // No directed edge repeats by now, so finding the reverse proves exactly two triangles. An
    // edge from an id to itself would pass as its own reverse, but the shape test has already
    // rejected such triangles.
    for (const auto e : edges) {
        const std::uint64_t reverse = (e & 0xffffffffu) << 32 | e >> 32;
        if (!std::binary_search(edges.begin(), edges.end(), reverse)) {
            fault << "open edge " << (e >> 32) << "-" << (e & 0xffffffffu);
            return fault.str();
        }
    }

    std::vector<std::uint32_t> parent(mesh.vertices.size());
    std::iota(parent.begin(), parent.end(), 0u);
    for (const auto &t : mesh.triangles)
        for (int k = 1; k < 3; ++k)
            parent[findRoot(parent, id[t[k]])] = findRoot(parent, id[t[0]]);
    // The pieces are closed by now, so each sum is independent of where the origin lies. A single
    // total would hide an inverted piece: 10 and -1 still add up to 9.
    std::map<std::uint32_t, double> componentVolume;
    for (const auto &t : mesh.triangles)
        componentVolume[findRoot(parent, id[t[0]])]
            += tetraVolume(mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
    for (const auto &[root, v] : componentVolume)
        if (!(v > 0.0)) {
            // The number is a position id from positionIds, not an index into mesh.vertices.
            fault << "component at vertex " << root << " encloses volume " << v << " (inward or flat)";
            return fault.str();
        }
    return {};
}

} // namespace meshkit
