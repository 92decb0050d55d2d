// Checks the embedded asset bundle as the program sees it. Nothing here
// calls Q_INIT_RESOURCE: every path resolves only because linking the bundle
// registers it by static initialisation before main.
#include "visuals/awardtable.h"

#include <QFile>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

using Point = std::array<float, 3>;

// A binary STL's corner positions, three per triangle in file order.
struct StlModel
{
    // Set last, once the size check has passed and the corners are copied; while it is false,
    // corners is empty.
    bool valid = false;
    std::vector<Point> corners;
};

// A binary STL is an 80-byte header, a 4-byte triangle count and 50 bytes per triangle, so 2
// triangles need exactly 184 bytes. Shorter and longer input both give an invalid model.
StlModel parseStl(const QByteArray &bytes)
{
    StlModel model;
    if (bytes.size() < 84)
        return model;
    quint32 count = 0;
    std::memcpy(&count, bytes.constData() + 80, 4);
    // Compared in 64 bits so that a huge count cannot wrap round to a matching size. It also
    // bounds the resize and the reads below by bytes that are really there.
    if (qint64(bytes.size()) != 84 + 50 * qint64(count))
        return model;
    model.corners.resize(3 * std::size_t(count));
    // Each record opens with a 12-byte facet normal, which is skipped. Corner 0 of triangle 1
    // starts at 84 + 50 + 12 = 146, not a multiple of 4, hence memcpy rather than a float pointer.
    for (quint32 i = 0; i < count; ++i)
        for (int j = 0; j < 3; ++j)
            std::memcpy(model.corners[3 * i + j].data(), bytes.constData() + 84 + 50 * qint64(i) + 12 + 12 * j, 12);
    model.valid = true;
    return model;
}

using Bits = std::array<quint32, 3>;

// The standard library has no hash for std::array. A collision costs only time, because the map
// still compares the full bits.
struct BitsHash
{
    std::size_t operator()(const Bits &b) const
    {
        return (std::size_t(b[0]) * 73856093u) ^ (std::size_t(b[1]) * 19349663u) ^ (std::size_t(b[2]) * 83492791u);
    }
};

// One id per bit-identical position, the vertex identity of the smoothing rule.
std::vector<quint32> positionIds(const std::vector<Point> &corners)
{
    std::unordered_map<Bits, quint32, BitsHash> ids;
    ids.reserve(corners.size());
    std::vector<quint32> result(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        Bits key;
        std::memcpy(key.data(), corners[i].data(), 12);
        // ids.size() is read before the insertion, so a new position gets the next free number,
        // while a known one keeps its first id. Corners A B C C B D give 0 1 2 2 1 3.
        result[i] = ids.emplace(key, quint32(ids.size())).first->second;
    }
    return result;
}

// The cross product (b - a) x (c - a), widened to double before subtracting. It points to the side
// from which a, b, c run counter-clockwise, and its length is twice the triangle's area.
std::array<double, 3> cross(const Point &a, const Point &b, const Point &c)
{
    const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// A missing file and an empty one both come back empty; parseStl and shader() reject either.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, so a new award in
// the table gets its model and shader rows without a change here.
class TestBundle : public QObject
{
    Q_OBJECT

private slots:
    void tableMatchesTheBuildList();
    void model_data();
    void model();
    void image_data();
    void image();
    void shader_data();
    void shader();
};

// The program's award table and the build's list name the same awards in
// the same order: the build generates and bundles what the table loads.
void TestBundle::tableMatchesTheBuildList()
{
    QStringList keys;
    for (const AwardTable::Award &award : AwardTable::awards) {
        // The model rows build their paths from award.model and the shader rows from award.key, so
        // the two have to agree.
        QCOMPARE(QString::fromLatin1(award.model), QString::fromLatin1(award.key));
        keys << QString::fromLatin1(award.key);
    }
    QCOMPARE(keys, QString::fromLatin1(TROPHEX_AWARDS).split(QLatin1Char(',')));
}

void TestBundle::model_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVector<double>>("box"); // x, y, z minima, then maxima

    // The boxes the visuals' scale and tilt are set for, by model name.
    const QHash<QString, QVector<double>> boxes = {
        {"champion", {-0.43, 0.001, -0.507, 0.417, 1.41, 0.128}},
        {"emmy", {-64.038, -71.649, 0.0, 64.038, 64.038, 278.416}},
        {"globe", {-4.545, -4.545, -13.288, 4.545, 4.545, 14.001}},
        {"grammy", {-62.071, -62.071, 0.0, 62.071, 62.071, 181.559}},
        {"mtv", {-15.661, -114.137, -7.857, 113.262, 67.354, 296.174}},
        {"laurel", {-26.686, -26.686, 0.0, 26.686, 26.686, 150.0}},
        {"skull", {-9.92, -15.488, 0.05, 9.92, 13.964, 27.576}},
        {"world", {-52.067, -54.847, 0.684, 45.211, 43.859, 247.644}},
    };
    // An award without an entry in boxes gets an empty vector, which the size check at the start
    // of model() turns into a failure.
    for (const AwardTable::Award &award : AwardTable::awards)
        QTest::newRow(award.model) << QString::fromLatin1(award.model) << boxes.value(QString::fromLatin1(award.model));
}

void TestBundle::model()
{
    QFETCH(QString, name);
    QFETCH(QVector<double>, box);
    QCOMPARE(box.size(), 6);

    const StlModel stl = parseStl(readAll(QStringLiteral(":/model/%1.stl").arg(name)));
    QVERIFY2(stl.valid, "the STL must exist and hold exactly the triangles its count promises");
    const std::size_t triangles = stl.corners.size() / 3;
    QVERIFY(triangles > 0);

    const QByteArray normals = readAll(QStringLiteral(":/model/%1.buf").arg(name));
    // Three corners of three 4-byte floats make 36 bytes per triangle. This check has to come
    // before the loop, which reads 12 bytes for each STL corner.
    QCOMPARE(qint64(normals.size()), 36 * qint64(triangles));
    for (std::size_t k = 0; k < stl.corners.size(); ++k) {
        float n[3];
        std::memcpy(n, normals.constData() + 12 * k, 12);
        const double length = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
        if (std::abs(length - 1.0) > 1e-5)
            QFAIL(qPrintable(QStringLiteral("corner %1 has a normal of length %2").arg(k).arg(length)));
    }

    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const Point &p : stl.corners)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], double(p[a]));
            hi[a] = std::max(hi[a], double(p[a]));
        }
    for (int a = 0; a < 3; ++a) {
        // One percent of the box's extent on this axis: emmy's height of 278.416 allows 2.784
        // either way.
        const double tolerance = 0.01 * (box[a + 3] - box[a]);
        QVERIFY2(std::abs(lo[a] - box[a]) <= tolerance, qPrintable(QStringLiteral("axis %1 starts at %2").arg(a).arg(lo[a])));
        QVERIFY2(std::abs(hi[a] - box[a + 3]) <= tolerance, qPrintable(QStringLiteral("axis %1 ends at %2").arg(a).arg(hi[a])));
    }

    // Closed and consistently oriented: every directed edge once, its reverse once.
    const std::vector<quint32> id = positionIds(stl.corners);
    // Each directed edge is packed as start id in the high 32 bits and end id in the low ones, so
    // that whole edges sort and compare as single integers.
    std::vector<quint64> edges;
    edges.reserve(stl.corners.size());
    double volume = 0.0;
    for (std::size_t t = 0; t < triangles; ++t) {
        const Point &a = stl.corners[3 * t];
        const Point &b = stl.corners[3 * t + 1];
        const Point &c = stl.corners[3 * t + 2];
        const auto n = cross(a, b, c);
        // An exactly zero cross product means coinciding or collinear corners.
        QVERIFY2(n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0, qPrintable(QStringLiteral("triangle %1 is degenerate").arg(t)));
        // Signed volume of the tetrahedron between the origin and this triangle: (1,0,0), (0,1,0),
        // (0,0,1) give n = (1,1,1) and 1/6. Over a closed surface the sum is the enclosed volume
        // wherever the origin lies, and inward winding makes it negative.
        volume += (double(a[0]) * n[0] + double(a[1]) * n[1] + double(a[2]) * n[2]) / 6.0;
        for (int k = 0; k < 3; ++k)
            edges.push_back(quint64(id[3 * t + k]) << 32 | id[3 * t + (k + 1) % 3]);
    }
    // Both searches below rely on this order: adjacent_find sees only neighbouring duplicates, and
    // binary_search needs sorted input.
    std::sort(edges.begin(), edges.end());
    QVERIFY2(std::adjacent_find(edges.begin(), edges.end()) == edges.end(), "an edge is used twice in one direction");
    for (const quint64 e : edges) {
        // Swaps the halves: edge 1 to 2, 0x100000002, becomes 0x200000001, edge 2 to 1, which the
        // neighbouring triangle must contribute.
        const quint64 reverse = (e & 0xffffffffu) << 32 | e >> 32;
        if (!std::binary_search(edges.begin(), edges.end(), reverse))
            QFAIL("an edge has no opposite triangle: the surface is open");
    }
    QVERIFY2(volume > 0.0, "corners must run counter-clockwise seen from outside");
}

void TestBundle::image_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // Every texture an award's row names.
    for (const AwardTable::Award &award : AwardTable::awards) {
        const QLatin1String name(award.texture);
        // An award may go without a texture; a row for it would look for ":/texture/.png".
        if (name.isEmpty())
            continue;
        QTest::newRow(award.key) << QStringLiteral(":/texture/%1.png").arg(name)
                                 << (name == QLatin1String("wood") ? QSize(225, 225) : QSize(512, 512));
    }
    QTest::newRow("cubemap") << ":/cubemap/cubemap.png" << QSize(900, 680);
}

void TestBundle::image()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // An 8-bit RGB PNG without alpha loads as RGB32.
    QCOMPARE(image.format(), QImage::Format_RGB32);
    // One pixel with unequal channels is enough to pass; this catches an image that lost its
    // colour yet kept its size and format.
    QVERIFY(!image.isGrayscale());
}

void TestBundle::shader_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("vertex") << ":/shader/vertex.glsl";
    // The key is part of the file name: "emmy" leads to ":/shader/fragmentemmy.glsl". shader()
    // asks only that the text is there, and compiles nothing.
    for (const AwardTable::Award &award : AwardTable::awards)
        QTest::newRow(award.key) << QStringLiteral(":/shader/fragment%1.glsl").arg(QLatin1String(award.key));
}

void TestBundle::shader()
{
    QFETCH(QString, path);
    QVERIFY2(!readAll(path).isEmpty(), qPrintable(path));
}

QTEST_GUILESS_MAIN(TestBundle)
#include "tst_bundle.moc"
