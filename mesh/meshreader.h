#ifndef MESHREADER_H
#define MESHREADER_H

#include "cvector3.h"

#include <QtGlobal>

#include <vector>

// Pure functions that turn the bytes of a binary STL model and of a mesh
// buffer file into the arrays QvStl uploads. They touch no file and no GL,
// so tests, the fuzzer and the benchmark run them directly.
namespace MeshReader {

constexpr qint64 stlHeaderSize = 84;
constexpr qint64 stlRecordSize = 50;
// Nine floats per triangle must stay within a signed 32-bit count.
constexpr int maxTriangles = 238609294;
// Each upload hands its byte count to GL as an int; 36 bytes per triangle.
constexpr int maxUploadTriangles = 59652323;

constexpr int normalFloatsPerTriangle = 9;
constexpr int positionFloatsPerTriangle = 9;
constexpr int texCoordFloatsPerTriangle = 6;
constexpr int indicesPerTriangle = 3;

struct Bounds
{
    CVector3 maximum;
    CVector3 minimum;
    CVector3 center;
    CVector3 extent;
};

// The number of whole triangles to read from an STL of `size` bytes, or -1
// when the stored count must be refused. A negative count reads nothing; a
// count beyond what the bytes hold reads the whole triangles present.
int stlTriangleCount(const uchar *data, qint64 size);

// Bounding box, centre and extent of the first `triangles` records of an STL.
Bounds stlBounds(const uchar *data, int triangles);

// Per corner, 3 floats: the triangle's stored normal, repeated three times.
void stlNormals(const uchar *data, int triangles, float *out);
// Per corner, 3 floats: the corner's position as stored.
void stlPositions(const uchar *data, int triangles, float *out);
// Per corner, 2 floats: u from the height, v from the elevation seen from the centre.
void stlTexCoords(const uchar *data, int triangles, const Bounds &bounds, float *out);
// 0, 1, ..., 3 * triangles - 1 as unsigned 32-bit integers, written byte-wise
// so that a float scratch array can carry them.
void identityIndices(int triangles, void *out);

// The texture coordinates of one corner, exactly as the mesh stores them;
// the reference that the functions below match bit for bit (a NaN may carry
// another payload: IEEE 754 leaves open which of two NaN operands passes on).
void texCoord(const CVector3 &position, const Bounds &bounds, float *uv);
// The elevation part of it: atan2(dz, r) / 3.1415926 in double, stored as float.
float elevation(double dz, double r);
// The texture coordinates of `count` corners given one array per coordinate,
// written as interleaved u, v pairs. Runs several corners at once with a
// vectorised arctangent where the machine has one, falling back to the
// scalar arctangent wherever the stored float could differ.
void texCoords(const float *x, const float *y, const float *z, int count, const Bounds &bounds,
               float *uv);

struct TexCoordsKernel
{
    using Function = void (*)(const float *x, const float *y, const float *z, int count,
                              const Bounds &bounds, float *uv);
    const char *name;
    Function run;
};
// The implementations of texCoords() that this machine can run, the one it
// uses first and the scalar reference last.
std::vector<TexCoordsKernel> texCoordsKernels();

// Bytes of a mesh buffer file of `fileSize` bytes to upload for a mesh of
// `vertexCount` corners, or -1 when the file is too short to cover every
// corner (the face normals then stay) or too long for one upload.
qint64 normalBytes(qint64 fileSize, int vertexCount);

} // namespace MeshReader

#endif
