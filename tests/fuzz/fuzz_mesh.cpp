// Feeds arbitrary bytes to the mesh parsers, once as an STL model and once as
// a mesh buffer file for the mesh that model gives, with arrays of exactly
// the promised sizes so that the sanitizers catch any stray access.
#include "mesh/meshreader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The same float, any NaN standing for any other: IEEE 754 leaves open which
// payload an operation on two NaNs passes on, and compilers choose the
// operand order freely.
bool same(const float *a, const float *b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (std::memcmp(a + i, b + i, 4) != 0 && !(std::isnan(a[i]) && std::isnan(b[i])))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    const auto fileSize = qint64(size);
    const int triangles = MeshReader::stlTriangleCount(bytes, fileSize);
    check(triangles >= -1);
    if (triangles < 0)
        return 0;
    check(MeshReader::stlHeaderSize + MeshReader::stlRecordSize * qint64(triangles) <= fileSize
          || triangles == 0);

    const MeshReader::Bounds bounds = MeshReader::stlBounds(bytes, triangles);
    const auto corners = size_t(3) * size_t(triangles);
    std::vector<float> normals(3 * corners);
    std::vector<float> positions(3 * corners);
    std::vector<float> texCoords(2 * corners);
    std::vector<quint32> indices(corners);
    MeshReader::stlNormals(bytes, triangles, normals.data());
    MeshReader::stlPositions(bytes, triangles, positions.data());
    MeshReader::stlTexCoords(bytes, triangles, bounds, texCoords.data());
    MeshReader::identityIndices(triangles, indices.data());

    for (size_t k = 0; k < corners; ++k) {
        check(indices[k] == k);
        for (int i = 0; i < 3; ++i) {
            const float p = positions[3 * k + size_t(i)];
            if (!std::isnan(p))
                check(p <= bounds.maximum[i] && p >= bounds.minimum[i]);
        }
        const float v = texCoords[2 * k + 1];
        check(std::isnan(v) || (v >= -0.5f && v <= 0.5f));
        // The block-wise (and perhaps vectorised) path stores the very floats
        // of the one-corner reference.
        float uv[2];
        MeshReader::texCoord({positions[3 * k], positions[3 * k + 1], positions[3 * k + 2]},
                             bounds, uv);
        check(same(uv, &texCoords[2 * k], 2));
    }

    // Every implementation this machine runs agrees with the reference.
    std::vector<float> x(corners);
    std::vector<float> y(corners);
    std::vector<float> z(corners);
    for (size_t k = 0; k < corners; ++k) {
        x[k] = positions[3 * k];
        y[k] = positions[3 * k + 1];
        z[k] = positions[3 * k + 2];
    }
    for (const MeshReader::TexCoordsKernel &kernel : MeshReader::texCoordsKernels()) {
        std::vector<float> uv(2 * corners);
        kernel.run(x.data(), y.data(), z.data(), int(corners), bounds, uv.data());
        check(same(uv.data(), texCoords.data(), 2 * corners));
    }

    // The same bytes as the mesh's buffer file: whatever is accepted must lie
    // inside the file and cover every corner.
    const qint64 normalBytes = MeshReader::normalBytes(fileSize, int(corners));
    if (normalBytes >= 0) {
        check(normalBytes <= fileSize && normalBytes % 4 == 0);
        check(normalBytes >= qint64(12 * corners));
        std::vector<uchar> upload(static_cast<size_t>(normalBytes));
        if (normalBytes > 0)
            std::memcpy(upload.data(), bytes, size_t(normalBytes));
    }
    return 0;
}
