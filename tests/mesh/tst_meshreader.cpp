/*
 * Feeds STL files built in memory to the reader and compares counts, bounds, normals, positions,
 * texture coordinates and indices with values known beforehand. parse() is the shared path: it
 * asks for the triangle count, stops if the file is refused, and otherwise fills one array per
 * output from the same bytes. The bounds have to come before the texture coordinates, which are
 * computed from them. Tests with a _data partner run once per row of its table. Apart from whole
 * files, the bulk texture coordinate kernels are held against the one-corner function, and the
 * size rule for files of normals is checked.
 */
#include "mesh/meshreader.h"
#include "stlfixtures.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace StlFixtures;

namespace {

// The reader takes unsigned bytes while QByteArray hands out char. The result points into `bytes`,
// so that array must outlive its use.
const uchar *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const uchar *>(bytes.constData());
}

// Goes through memcpy because reading a float through an integer pointer is undefined behaviour.
// Comparing the bits also tells 0.0 from -0.0, which == does not.
quint32 bitsOf(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Bit for bit, any NaN standing for any other: IEEE 754 leaves open which
// payload an operation on two NaNs passes on.
bool sameFloat(float a, float b)
{
    return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b));
}

// What one file yields, corner by corner in file order. A negative `triangles` means the file was
// refused; the arrays are then empty and the bounds keep their initial values.
struct Parsed
{
    int triangles = 0;
    MeshReader::Bounds bounds;
    std::vector<float> normals;
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<quint32> indices;
};

// Each parse gets arrays of exactly the promised size, so a sanitizer catches
// any write past them.
Parsed parse(const QByteArray &file)
{
    Parsed p;
    const uchar *data = bytesOf(file);
    p.triangles = MeshReader::stlTriangleCount(data, file.size());
    // A refused count of -1 would become an enormous size_t in the resizes below.
    if (p.triangles < 0)
        return p;
    p.bounds = MeshReader::stlBounds(data, p.triangles);
    // Three corners per triangle, with 3 floats each for normals and positions, 2 for texture
    // coordinates and one index. The 4 triangles of the tetrahedron give 36, 36, 24 and 12
    // elements.
    p.normals.resize(9 * size_t(p.triangles));
    p.positions.resize(9 * size_t(p.triangles));
    p.texCoords.resize(6 * size_t(p.triangles));
    p.indices.resize(3 * size_t(p.triangles));
    MeshReader::stlNormals(data, p.triangles, p.normals.data());
    MeshReader::stlPositions(data, p.triangles, p.positions.data());
    MeshReader::stlTexCoords(data, p.triangles, p.bounds, p.texCoords.data());
    MeshReader::identityIndices(p.triangles, p.indices.data());
    return p;
}

} // namespace

class TestMeshReader : public QObject
{
    Q_OBJECT

private slots:
    void triangleCount_data();
    void triangleCount();
    void uploadBound();
    void parseTetrahedron();
    void shortFileIgnoresPartialRecord();
    void zeroTriangles();
    void texCoords_data();
    void texCoords();
    void exactTexCoords();
    void texCoordsMatchScalar();
    void normalBytes_data();
    void normalBytes();
};

// The header takes 84 bytes and a record 50, so an accepted file yields the lesser of the stated
// count and the whole records present. -1 stands for refusal, which depends on the stated count
// even when few records follow. In the text file, bytes 80 to 83 are " 0 3", which read as a
// little-endian number are 857,747,488.
void TestMeshReader::triangleCount_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("triangles");

    const QByteArray tetra = stl(tetrahedron());
    const QByteArray oneRecord = records({tetrahedron().first()});
    QTest::newRow("tetrahedron") << tetra << 4;
    QTest::newRow("zero triangles") << header(0) << 0;
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("80 bytes") << QByteArray(80, 'x') << 0;
    // The count occupies bytes 80 to 83. With two of them present, the 5 must not be used and
    // nothing may be read past the end.
    QTest::newRow("82 bytes, half a count") << QByteArray(80, 'x') + QByteArray("\x05\x00", 2) << 0;
    // 233 bytes of a file that states 4 triangles: (233 - 84) / 50 leaves 2 whole records, and the
    // 49 bytes after them are dropped.
    QTest::newRow("short file") << tetra.left(84 + 50 * 2 + 49) << 2;
    QTest::newRow("count beyond the file") << header(1000) + oneRecord << 1;
    QTest::newRow("trailing bytes") << header(1) + oneRecord + QByteArray(49, 'z') << 1;
    QTest::newRow("fewer than present") << header(1) + records(tetrahedron()) << 1;
    // The count is taken as signed, so 0xffffffff is -1. That means no triangles, not a refusal.
    QTest::newRow("negative count") << header(0xffffffffu) + oneRecord << 0;
    QTest::newRow("most negative count") << header(0x80000000u) + oneRecord << 0;
    // The limit lies where nine floats per triangle can still be counted in an int: 9 * 238609294
    // = 2147483646 fits, one triangle more gives 2147483655. The count is accepted and then drops
    // to the one record present.
    QTest::newRow("largest count") << header(238609294u) + oneRecord << 1;
    QTest::newRow("huge count") << header(238609295u) + oneRecord << -1;
    QTest::newRow("largest signed count") << header(0x7fffffffu) + oneRecord << -1;
    // The count of a text STL is four characters of text: refused.
    QTest::newRow("text STL") << QByteArray("solid tetra\n"
                                           "  facet normal 0 0 -1\n"
                                           "    outer loop\n"
                                           "      vertex 0 0 0\n"
                                           "      vertex 0 3 0\n"
                                           "      vertex 2 0 0\n"
                                           "    endloop\n"
                                           "  endfacet\n"
                                           "endsolid tetra\n")
                              << -1;
}

void TestMeshReader::triangleCount()
{
    QFETCH(QByteArray, file);
    QFETCH(int, triangles);
    QCOMPARE(MeshReader::stlTriangleCount(bytesOf(file), file.size()), triangles);
    // Reading as many triangles as counted stays inside the bytes (ASan checks).
    const Parsed parsed = parse(file);
    QCOMPARE(parsed.triangles, triangles);
}

void TestMeshReader::uploadBound()
{
    // Only the 84 header bytes are read to decide the count, so the size may
    // stand for a file far larger than the test holds.
    const QByteArray atBound = header(59652323u);
    // At 36 bytes of positions per triangle, 36 * 59652323 = 2147483628 fits a signed 32-bit size,
    // while 36 * 59652324 = 2147483664 does not. Unlike the limit on the stated count, this one
    // applies to the triangles the file has room for. The file size itself is beyond int, hence
    // qint64.
    QCOMPARE(MeshReader::stlTriangleCount(bytesOf(atBound), 84 + 50 * qint64(59652323)), 59652323);
    const QByteArray pastBound = header(59652324u);
    QCOMPARE(MeshReader::stlTriangleCount(bytesOf(pastBound), 84 + 50 * qint64(59652324)), -1);
    // A count that only a file of 3 GB could hold is fine while the file is smaller.
    QCOMPARE(MeshReader::stlTriangleCount(bytesOf(pastBound), 84 + 50 * 10), 10);
}

void TestMeshReader::parseTetrahedron()
{
    const Parsed p = parse(stl(StlFixtures::tetrahedron()));
    QCOMPARE(p.triangles, 4);
    compareVector(p.bounds.maximum, {2, 3, 4});
    compareVector(p.bounds.minimum, {0, 0, 0});
    // The centre is half the sum of the extremes and the extent is their difference, so y gives (0
    // + 3) / 2 = 1.5 and 3 - 0 = 3.
    compareVector(p.bounds.center, {1, 1.5f, 2});
    compareVector(p.bounds.extent, {2, 3, 4});

    const QVector<Triangle> tetra = StlFixtures::tetrahedron();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Corner number within the whole mesh: triangle 2, corner 1 is k = 7, with its floats
            // at 21 to 23. A record stores its normal once, but the array repeats it for the three
            // corners.
            const size_t k = 3 * size_t(i) + size_t(j);
            // Stored normals go through unchanged, not normalised.
            compareVector({p.normals[3 * k], p.normals[3 * k + 1], p.normals[3 * k + 2]},
                          tetra[i].normal);
            compareVector({p.positions[3 * k], p.positions[3 * k + 1], p.positions[3 * k + 2]},
                          tetra[i].corners[j]);
            QCOMPARE(p.indices[k], quint32(k));
        }
    }
}

void TestMeshReader::shortFileIgnoresPartialRecord()
{
    // The third record is cut after its first corner, which lies far away:
    // neither the bounding box nor any array may see it.
    QVector<Triangle> triangles = StlFixtures::tetrahedron().mid(0, 2);
    triangles.append({{0, 0, 1}, {{100, 100, 100}, {100, 100, 100}, {100, 100, 100}}});
    // Header 84, two records 100, then the 12 bytes of the third normal and the 12 of its first
    // corner.
    const QByteArray file = (header(3) + records(triangles)).left(84 + 100 + 24);
    const Parsed p = parse(file);
    QCOMPARE(p.triangles, 2);
    // The two whole triangles already touch the four corners of the tetrahedron, so the maximum is
    // that of the full mesh. A 100 here could come from nothing but the cut record.
    compareVector(p.bounds.maximum, {2, 3, 4});
}

// With no corner to move them, maximum and minimum keep their starting extremes. Their sum cancels
// to a centre of 0, while -FLT_MAX - FLT_MAX overflows to minus infinity in the extent.
void TestMeshReader::zeroTriangles()
{
    const Parsed p = parse(header(0));
    compareVector(p.bounds.maximum, {-FLT_MAX, -FLT_MAX, -FLT_MAX});
    compareVector(p.bounds.minimum, {FLT_MAX, FLT_MAX, FLT_MAX});
    compareVector(p.bounds.center, {0, 0, 0});
    for (int i = 0; i < 3; ++i)
        QVERIFY(std::isinf(p.bounds.extent[i]) && p.bounds.extent[i] < 0);
}

// Two flat triangles fix the range of y, from which u follows as (y - centre.y - minimum.y) /
// extent.y. A row gives the u expected at the lowest and at the highest corner, and whether u is
// finite.
void TestMeshReader::texCoords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<float>("uMin");
    QTest::addColumn<float>("uMax");
    QTest::addColumn<bool>("finite");

    // Centre 0, minimum -62 and extent 124 give (-62 + 62) / 124 = 0 and (62 + 62) / 124 = 1.
    QTest::newRow("y -62..62") << stl({flat(-62, 10), flat(62, 10)}) << 0.0f << 1.0f << true;
    // Centre and minimum are both subtracted: the range shifts by -c.y / e.y.
    QTest::newRow("y 0.001..1.41") << stl({flat(0.001f, 1), flat(1.41f, 1)}) << -0.5007f << 0.4993f
                                   << true;
    // Both triangles lie at y = 5, so the extent is 0 and u = (5 - 5 - 5) / 0 is minus infinity.
    // The two limits in this row are not looked at.
    QTest::newRow("one y") << stl({flat(5, 1), flat(5, 2)}) << 0.0f << 0.0f << false;
}

void TestMeshReader::texCoords()
{
    QFETCH(QByteArray, file);
    QFETCH(float, uMin);
    QFETCH(float, uMax);
    QFETCH(bool, finite);

    const Parsed p = parse(file);
    QVERIFY(p.triangles > 0);
    // The limits start at the opposite extremes, so the first finite u replaces both.
    float low = FLT_MAX;
    float high = -FLT_MAX;
    for (size_t k = 0; k < p.texCoords.size(); k += 2) {
        const float u = p.texCoords[k];
        const float v = p.texCoords[k + 1];
        QCOMPARE(std::isfinite(u), finite);
        // v is the elevation divided by pi, from -90 to 90 degrees. It does not involve the y
        // extent, so it must hold in the flat row as well.
        QVERIFY(v >= -0.5f && v <= 0.5f);
        low = std::min(low, u);
        high = std::max(high, u);
    }
    if (finite) {
        QVERIFY2(std::abs(low - uMin) < 1e-4f, qPrintable(QString::number(low)));
        QVERIFY2(std::abs(high - uMax) < 1e-4f, qPrintable(QString::number(high)));
    }
}

void TestMeshReader::exactTexCoords()
{
    // Bit patterns worked out independently: corner 5's v needs the sum of
    // squares in single precision, corner 6's v the constant 3.1415926 (pi
    // itself gives the neighbouring float).
    const quint32 expected[6][2] = {
        {0x3e83e0f8, 0xbea65bdf}, {0xbec1f07b, 0x3e5595c5}, {0x3f1f07c2, 0x3c5a7fb7},
        {0xbe68ba2e, 0x3e8cd6ea}, {0xbeba2e8b, 0xbe203000}, {0x3ed1745d, 0xbd433f7f},
    };
    const Parsed p = parse(stl(scatter()));
    QCOMPARE(p.triangles, 2);
    for (int k = 0; k < 6; ++k) {
        // For the first corner y is 1.7, and the six corners have centre 1.25, minimum -0.4 and
        // extent 3.3 in y: u = (1.7 - 1.25 + 0.4) / 3.3, about 0.2576, stored as 0x3e83e0f8. Bits
        // are compared because QCOMPARE on floats tolerates a small relative error.
        QCOMPARE(bitsOf(p.texCoords[2 * k]), expected[k][0]);
        QCOMPARE(bitsOf(p.texCoords[2 * k + 1]), expected[k][1]);
    }

    // Straight above, level with and below the centre: v = 0.5, 0 and -0.5.
    MeshReader::Bounds bounds;
    bounds.minimum = {-1, -1, -1};
    bounds.extent = {2, 2, 2};
    float uv[2];
    MeshReader::texCoord({0, 0, 1}, bounds, uv);
    QCOMPARE(uv[1], 0.5f);
    MeshReader::texCoord({1, 0, 0}, bounds, uv);
    QCOMPARE(uv[1], 0.0f);
    MeshReader::texCoord({0, 0, -1}, bounds, uv);
    QCOMPARE(uv[1], -0.5f);
    // 45 degrees of elevation out of 180 give a quarter.
    MeshReader::texCoord({1, 0, 1}, bounds, uv);
    QCOMPARE(uv[1], 0.25f);
}

void TestMeshReader::texCoordsMatchScalar()
{
    // The vectorised path must store the very floats of the one-corner
    // reference: random corners over many magnitudes, the special values, a
    // few bounding boxes (one of them flat in y), and a count that leaves a tail.
    std::mt19937 random(20261215);
    std::uniform_real_distribution<float> mantissa(-1, 1);
    // Scales the mantissa by 2^-40 to 2^40, so the coordinates of one corner can differ by many
    // orders of magnitude. The generator has a fixed seed, so a failing corner comes up again on
    // the next run.
    std::uniform_int_distribution<int> exponent(-40, 40);
    const float specials[] = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::denorm_min(), FLT_MIN, FLT_MAX, 1.0f};
    // At multiples of `every` the corner takes the next of the nine special values in turn,
    // otherwise a random one. The axes use the different primes 89, 83 and 97, so the special
    // values of one axis meet changing values on the others. Corner 0 is 0 on all three.
    auto coordinate = [&](int k, int every) {
        if (k % every == 0)
            return specials[(k / every) % std::size(specials)];
        return std::ldexp(mantissa(random), exponent(random));
    };
    // 524288 divides evenly by the usual vector widths of 4, 8 or 16, so 3 corners are left over
    // for the tail.
    const int count = (1 << 19) + 3;
    std::vector<float> x(count);
    std::vector<float> y(count);
    std::vector<float> z(count);
    for (int k = 0; k < count; ++k) {
        x[size_t(k)] = coordinate(k, 89);
        y[size_t(k)] = coordinate(k, 83);
        z[size_t(k)] = coordinate(k, 97);
    }
    // Box 0 stays at its default values. Box 2 combines a tiny y range with a centre far out in x
    // and z.
    MeshReader::Bounds boxes[4];
    boxes[1].center = {0.25f, -3, 7};
    boxes[1].minimum = {-1, -5, 2};
    boxes[1].extent = {4, 4, 10};
    boxes[2].center = {1e6f, 1e-6f, -1e6f};
    boxes[2].minimum = {0, -2e-6f, 0};
    boxes[2].extent = {1, 6e-6f, 1};
    boxes[3].center = {0, 5, 0};
    boxes[3].minimum = {0, 5, 0};
    std::vector<float> uv(2 * size_t(count));
    for (const MeshReader::TexCoordsKernel &kernel : MeshReader::texCoordsKernels()) {
        qInfo("texture coordinates: %s", kernel.name);
        for (const MeshReader::Bounds &bounds : boxes) {
            // The input is three separate arrays, the output interleaved pairs of u and v, hence 2
            // * count floats in `uv`.
            kernel.run(x.data(), y.data(), z.data(), count, bounds, uv.data());
            for (int k = 0; k < count; ++k) {
                float expected[2];
                MeshReader::texCoord({x[size_t(k)], y[size_t(k)], z[size_t(k)]}, bounds, expected);
                // QFAIL returns at the first mismatch. Nine significant digits identify a float
                // exactly, so the message is enough to reproduce the corner.
                if (!sameFloat(uv[2 * size_t(k)], expected[0])
                    || !sameFloat(uv[2 * size_t(k) + 1], expected[1]))
                    QFAIL(qPrintable(QString("%1 at corner (%2, %3, %4): (%5, %6) instead of (%7, %8)")
                                             .arg(kernel.name)
                                             .arg(double(x[size_t(k)]), 0, 'g', 9)
                                             .arg(double(y[size_t(k)]), 0, 'g', 9)
                                             .arg(double(z[size_t(k)]), 0, 'g', 9)
                                             .arg(double(uv[2 * size_t(k)]), 0, 'g', 9)
                                             .arg(double(uv[2 * size_t(k) + 1]), 0, 'g', 9)
                                             .arg(double(expected[0]), 0, 'g', 9)
                                             .arg(double(expected[1]), 0, 'g', 9)));
            }
        }
    }
}

// Normals are three floats per corner, so 12 corners need 144 bytes. The file size is first
// rounded down to whole floats and must then cover the corners. The result is the number of bytes
// to use, which may exceed the need as with 200, or -1 when the file cannot serve.
void TestMeshReader::normalBytes_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<int>("vertexCount");
    QTest::addColumn<qint64>("bytes");

    QTest::newRow("exact") << qint64(36 * 4) << 12 << qint64(144);
    QTest::newRow("trailing 3 bytes") << qint64(147) << 12 << qint64(144);
    QTest::newRow("longer") << qint64(200) << 12 << qint64(200);
    QTest::newRow("one float short") << qint64(140) << 12 << qint64(-1);
    // 143 rounds down to 140 bytes, which is 35 floats where 36 are needed.
    QTest::newRow("short by bytes") << qint64(143) << 12 << qint64(-1);
    QTest::newRow("empty file, empty mesh") << qint64(0) << 0 << qint64(0);
    QTest::newRow("3 bytes, empty mesh") << qint64(3) << 0 << qint64(0);
    QTest::newRow("empty file") << qint64(0) << 12 << qint64(-1);
    // 2^31 is one more than a signed 32-bit size can hold, so the file is refused although it
    // covers the corners.
    QTest::newRow("2 GiB") << (qint64(1) << 31) << 12 << qint64(-1);
}

void TestMeshReader::normalBytes()
{
    QFETCH(qint64, fileSize);
    QFETCH(int, vertexCount);
    QFETCH(qint64, bytes);
    QCOMPARE(MeshReader::normalBytes(fileSize, vertexCount), bytes);
}

// Runs without an application object, as these tests call plain functions and need neither an
// event loop nor a window system.
QTEST_APPLESS_MAIN(TestMeshReader)
#include "tst_meshreader.moc"
