/*
 * Turns the bytes of a binary STL into flat per-corner arrays. stlTriangleCount() must come first:
 * the other STL readers rely on its result and make no size checks of their own. stlBounds() then
 * supplies the box that the texture coordinates need. Those go through texCoords(), which picks
 * one kernel on its first call, while texCoord() and elevation() define the values that a kernel
 * has to reproduce.
 */
#include "meshreader.h"

#ifdef TROPHEX_SLEEF
#include "texcoordsavx2.h"
#endif

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

// STL and mesh buffer files are little-endian; their floats are copied as they are.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the mesh files are read in place as little-endian");

namespace MeshReader {

namespace {

// A record is 12 bytes of normal, 36 of corners and 2 more. Record 1 starts at byte 134, so its
// floats are not 4-byte aligned and have to be copied out with memcpy.
const uchar *record(const uchar *data, int triangle)
{
    return data + stlHeaderSize + stlRecordSize * qint64(triangle);
}

CVector3 readVector(const uchar *bytes)
{
    float v[3];
    std::memcpy(v, bytes, sizeof v);
    return {v[0], v[1], v[2]};
}

} // namespace

int stlTriangleCount(const uchar *data, qint64 size)
{
    // As with a plain read, only the count bytes that the file delivers are
    // filled in; the rest stay 0.
    quint32 stored = 0;
    // An 82-byte file delivers 2 count bytes; one of 80 bytes or fewer delivers none, which leaves
    // a count of 0.
    const qint64 countBytes = std::clamp<qint64>(size - 80, 0, 4);
    for (qint64 i = 0; i < countBytes; ++i)
        stored |= quint32(data[80 + i]) << (8 * i);
    const auto count = qint32(stored);
    if (count < 0)
        return 0;
    // Tested before the count is cut to the file's size, so a huge stored count is refused even in
    // a short file.
    if (count > maxTriangles)
        return -1;
    // The division drops a partial record: 204 bytes hold (204 - 84) / 50 = 2 triangles, even if
    // the stored count is 5.
    const qint64 present = size > stlHeaderSize ? (size - stlHeaderSize) / stlRecordSize : 0;
    const qint64 triangles = std::min<qint64>(count, present);
    return triangles > maxUploadTriangles ? -1 : int(triangles);
}

Bounds stlBounds(const uchar *data, int triangles)
{
    Bounds bounds;
    // Starting from the opposite extremes lets the first finite corner replace both. With no
    // triangles, center becomes 0 and extent overflows to minus infinity.
    bounds.maximum.fill(-FLT_MAX);
    bounds.minimum.fill(FLT_MAX);
    for (int i = 0; i < triangles; ++i) {
        const uchar *corners = record(data, i) + 12;
        for (int j = 0; j < 3; ++j) {
            const CVector3 position = readVector(corners + 12 * j);
            bounds.maximum.expandMax(position);
            bounds.minimum.expandMin(position);
        }
    }
    bounds.center = (bounds.maximum + bounds.minimum) * 0.5f;
    bounds.extent = bounds.maximum - bounds.minimum;
    return bounds;
}

void stlNormals(const uchar *data, int triangles, float *out)
{
    for (int i = 0; i < triangles; ++i) {
        const uchar *normal = record(data, i);
        float *dst = out + qint64(normalFloatsPerTriangle) * i;
        std::memcpy(dst, normal, 12);
        std::memcpy(dst + 3, normal, 12);
        std::memcpy(dst + 6, normal, 12);
    }
}

void stlPositions(const uchar *data, int triangles, float *out)
{
    for (int i = 0; i < triangles; ++i)
        std::memcpy(out + qint64(positionFloatsPerTriangle) * i, record(data, i) + 12, 36);
}

// With r at least 0 the result stays within about -0.5 to 0.5; equal positive dz and r give about
// 0.25.
float elevation(double dz, double r)
{
    return float(std::atan2(dz, r) / 3.1415926);
}

void texCoord(const CVector3 &position, const Bounds &bounds, float *uv)
{
    // Separate statements keep every step in the precision it is defined in
    // (no fused multiply-add across them).
    const CVector3 &c = bounds.center;
    const float dx = position.x - c.x;
    const float dy = position.y - c.y;
    const float dz = position.z - c.z;
    uv[0] = (dy - bounds.minimum.y) / bounds.extent.y;
    const float xx = dx * dx;
    const float yy = dy * dy;
    const float sum = xx + yy;
    // The sum is rounded to float before it is widened for the root. The AVX2 kernel keeps the
    // same order, so another precision here would break the match.
    uv[1] = elevation(double(dz), std::sqrt(double(sum)));
}

namespace {

void texCoordsScalar(const float *x, const float *y, const float *z, int count,
                     const Bounds &bounds, float *uv)
{
    for (int k = 0; k < count; ++k)
        texCoord({x[k], y[k], z[k]}, bounds, uv + 2 * k);
}

} // namespace

std::vector<TexCoordsKernel> texCoordsKernels()
{
    std::vector<TexCoordsKernel> kernels;
#ifdef TROPHEX_SLEEF
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        kernels.push_back({"AVX2", texCoordsAvx2});
#endif
    kernels.push_back({"scalar", texCoordsScalar});
    return kernels;
}

void texCoords(const float *x, const float *y, const float *z, int count, const Bounds &bounds,
               float *uv)
{
    // Chosen once, on the first call. The list is never empty, because the scalar kernel is added
    // unconditionally.
    static const TexCoordsKernel::Function best = texCoordsKernels().front().run;
    best(x, y, z, count, bounds, uv);
}

void stlTexCoords(const uchar *data, int triangles, const Bounds &bounds, float *out)
{
    // Corners go in blocks, one array per coordinate, so that several run at once.
    constexpr int blockTriangles = 64;
    float x[3 * blockTriangles];
    float y[3 * blockTriangles];
    float z[3 * blockTriangles];
    for (int first = 0; first < triangles; first += blockTriangles) {
        // 150 triangles go as blocks of 64, 64 and 22.
        const int block = std::min(blockTriangles, triangles - first);
        for (int i = 0; i < block; ++i) {
            const uchar *corners = record(data, first + i) + 12;
            for (int j = 0; j < 3; ++j) {
                const CVector3 position = readVector(corners + 12 * j);
                x[3 * i + j] = position.x;
                y[3 * i + j] = position.y;
                z[3 * i + j] = position.z;
            }
        }
        texCoords(x, y, z, 3 * block, bounds, out + qint64(texCoordFloatsPerTriangle) * first);
    }
}

void identityIndices(int triangles, void *out)
{
    auto *dst = static_cast<uchar *>(out);
    // A negative count writes nothing; 2 triangles give 0 to 5.
    const quint32 count = quint32(indicesPerTriangle) * quint32(std::max(triangles, 0));
    for (quint32 k = 0; k < count; ++k)
        std::memcpy(dst + 4 * qint64(k), &k, 4);
}

qint64 normalBytes(qint64 fileSize, int vertexCount)
{
    const qint64 bytes = std::max<qint64>(fileSize, 0) / 4 * 4;
    // Each corner needs 12 bytes: for 3 corners, a 39-byte file rounds down to 36 and passes,
    // while 35 bytes round down to 32 and fail.
    if (bytes > INT_MAX || bytes < 12 * qint64(vertexCount))
        return -1;
    return bytes;
}

} // namespace MeshReader
