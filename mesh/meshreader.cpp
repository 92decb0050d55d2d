#include "meshreader.h"

#ifdef TROPHEX_SLEEF
#include "elevationavx2.h"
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

const uchar *record(const uchar *data, int triangle)
{
    return data + StlHeaderSize + StlRecordSize * qint64(triangle);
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
    const qint64 countBytes = std::clamp<qint64>(size - 80, 0, 4);
    for (qint64 i = 0; i < countBytes; ++i)
        stored |= quint32(data[80 + i]) << (8 * i);
    const auto count = qint32(stored);
    if (count < 0)
        return 0;
    if (count > MaxTriangles)
        return -1;
    const qint64 present = size > StlHeaderSize ? (size - StlHeaderSize) / StlRecordSize : 0;
    const qint64 triangles = std::min<qint64>(count, present);
    return triangles > MaxUploadTriangles ? -1 : int(triangles);
}

Bounds stlBounds(const uchar *data, int triangles)
{
    Bounds bounds;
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
        float *dst = out + qint64(NormalFloatsPerTriangle) * i;
        std::memcpy(dst, normal, 12);
        std::memcpy(dst + 3, normal, 12);
        std::memcpy(dst + 6, normal, 12);
    }
}

void stlPositions(const uchar *data, int triangles, float *out)
{
    for (int i = 0; i < triangles; ++i)
        std::memcpy(out + qint64(PositionFloatsPerTriangle) * i, record(data, i) + 12, 36);
}

namespace {

// u, and the two arguments of the elevation's arctangent. Separate statements
// keep every step in the precision it is defined in (no fused multiply-add).
float texCoordParts(const CVector3 &position, const Bounds &bounds, double &dz, double &r)
{
    const CVector3 &c = bounds.center;
    const float dx = position.x - c.x;
    const float dy = position.y - c.y;
    const float dzFloat = position.z - c.z;
    const float xx = dx * dx;
    const float yy = dy * dy;
    const float sum = xx + yy;
    dz = double(dzFloat);
    r = std::sqrt(double(sum));
    return (dy - bounds.minimum.y) / bounds.extent.y;
}

} // namespace

float elevation(double dz, double r)
{
    return float(std::atan2(dz, r) / 3.1415926);
}

void texCoord(const CVector3 &position, const Bounds &bounds, float *uv)
{
    double dz = 0;
    double r = 0;
    uv[0] = texCoordParts(position, bounds, dz, r);
    uv[1] = elevation(dz, r);
}

bool vectorElevations()
{
#ifdef TROPHEX_SLEEF
    static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return supported;
#else
    return false;
#endif
}

void elevations(const double *dz, const double *r, int count, float *v)
{
#ifdef TROPHEX_SLEEF
    if (vectorElevations()) {
        elevationsAvx2(dz, r, count, v);
        return;
    }
#endif
    for (int k = 0; k < count; ++k)
        v[2 * k] = elevation(dz[k], r[k]);
}

void stlTexCoords(const uchar *data, int triangles, const Bounds &bounds, float *out)
{
    // Blocks of corners let the arctangent run on several corners at once.
    constexpr int BlockTriangles = 64;
    double dz[3 * BlockTriangles];
    double r[3 * BlockTriangles];
    for (int first = 0; first < triangles; first += BlockTriangles) {
        const int block = std::min(BlockTriangles, triangles - first);
        float *dst = out + qint64(TexCoordFloatsPerTriangle) * first;
        for (int i = 0; i < block; ++i) {
            const uchar *corners = record(data, first + i) + 12;
            for (int j = 0; j < 3; ++j) {
                const int k = 3 * i + j;
                dst[2 * k] = texCoordParts(readVector(corners + 12 * j), bounds, dz[k], r[k]);
            }
        }
        elevations(dz, r, 3 * block, dst + 1);
    }
}

void identityIndices(int triangles, void *out)
{
    auto *dst = static_cast<uchar *>(out);
    const quint32 count = quint32(IndicesPerTriangle) * quint32(std::max(triangles, 0));
    for (quint32 k = 0; k < count; ++k)
        std::memcpy(dst + 4 * qint64(k), &k, 4);
}

qint64 normalBytes(qint64 fileSize, int vertexCount)
{
    const qint64 bytes = std::max<qint64>(fileSize, 0) / 4 * 4;
    if (bytes > INT_MAX || bytes < 12 * qint64(vertexCount))
        return -1;
    return bytes;
}

} // namespace MeshReader
