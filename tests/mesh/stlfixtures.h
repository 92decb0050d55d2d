#ifndef STLFIXTURES_H
#define STLFIXTURES_H

#include "mesh/cvector3.h"

#include <QByteArray>
#include <QTest>
#include <QVector>
#include <QtEndian>

#include <cstring>

// Small binary STL files built in memory for the mesh tests.
namespace StlFixtures {

struct Triangle
{
    CVector3 normal;
    CVector3 corners[3];
};

inline void compareVector(const CVector3 &actual, const CVector3 &expected)
{
    QCOMPARE(actual.x, expected.x);
    QCOMPARE(actual.y, expected.y);
    QCOMPARE(actual.z, expected.z);
}

inline void appendFloat(QByteArray &bytes, float value)
{
    char raw[4];
    std::memcpy(raw, &value, 4);
    bytes.append(raw, 4);
}

inline void appendVector(QByteArray &bytes, const CVector3 &v)
{
    appendFloat(bytes, v.x);
    appendFloat(bytes, v.y);
    appendFloat(bytes, v.z);
}

inline QByteArray header(quint32 count, const QByteArray &text = QByteArray())
{
    QByteArray bytes = text.left(80).leftJustified(80, '\0');
    char raw[4];
    qToLittleEndian(count, raw);
    bytes.append(raw, 4);
    return bytes;
}

inline QByteArray records(const QVector<Triangle> &triangles)
{
    QByteArray bytes;
    for (const Triangle &t : triangles) {
        appendVector(bytes, t.normal);
        for (const CVector3 &corner : t.corners)
            appendVector(bytes, corner);
        bytes.append(2, '\0');
    }
    return bytes;
}

inline QByteArray stl(const QVector<Triangle> &triangles)
{
    return header(quint32(triangles.size())) + records(triangles);
}

// A regular-ish tetrahedron, counter-clockwise seen from outside, with its
// face normals stored unnormalised so that copying them unchanged shows.
inline QVector<Triangle> tetrahedron()
{
    const CVector3 a(0, 0, 0), b(2, 0, 0), c(0, 3, 0), d(0, 0, 4);
    return {
        {{0, 0, -6}, {a, c, b}},
        {{0, -8, 0}, {a, b, d}},
        {{-12, 0, 0}, {a, d, c}},
        {{12, 8, 6}, {b, c, d}},
    };
}

// Two triangles whose texture coordinates tell apart single and double
// precision and the exact constant of the elevation.
inline QVector<Triangle> scatter()
{
    return {
        {{0, 0, 1}, {{0.3f, 1.7f, -2.2f}, {5.1f, -0.4f, 3.3f}, {-1.25f, 2.9f, 0.7f}}},
        {{0, 0, 1}, {{2.0f, 0.1f, 1.9f}, {-0.6f, -0.35f, -1.05f}, {4.4f, 2.2f, 0.15f}}},
    };
}

// A flat triangle in the plane y = height, spanning x and z by `size`.
inline Triangle flat(float height, float size)
{
    return {{0, 1, 0}, {{0, height, 0}, {0, height, size}, {size, height, 0}}};
}

} // namespace StlFixtures

#endif
