/*
 * Tests the award shaders by running them on the GPU through ShaderProbe and comparing the
 * resulting colour with a value worked out on the CPU. Helper functions at the top repeat the
 * shader formulas. Some tests call a single shader function through functionProgram(), while
 * others run an award's whole fragment stage with a chosen vertex, filter and time. One context
 * and one probe, made in initTestCase(), serve the tests, so a test that changes the probe's
 * material has to put it back.
 */
#include "offscreengl.h"
#include "shaderprobe.h"
#include "visuals/awardtable.h"

#include <QGuiApplication>
#include <QtTest>
#include <cmath>

namespace {

// The formulas of the filters, evaluated on the CPU in single precision.
float fract(float x) { return x - std::floor(x); }
// The fraction is not clamped: t = 0 gives a, and t = 1 gives b up to rounding.
float mixf(float a, float b, float t) { return a + (b - a) * t; }
// S-curve that keeps 0, 0.5 and 1 in place and flattens towards both ends; 0.25 becomes 0.0625 *
// 2.5 = 0.15625.
float smooth(float x) { return x * x * (3.0f - 2.0f * x); }

// Expected value of LDRtoHDR for one channel. For 0.5 the power gives about 0.2176, the quotient
// about 0.3768, and 1 - 2 * 0.3768 - 0.0225 leaves about 0.2239, the figure pinned in
// hdrMapping_data(). An input of 0 maps to 0.
float hdr(float c)
{
    const float w2 = 0.0225f;
    // The cap at 0.99 keeps the divisor 2 * (c - 1) on the next line away from zero. It also means
    // that inputs from about 0.99545 upwards share one result.
    c = std::min(std::max(std::pow(c, 2.2f), 0.0f), 0.99f);
    c = (w2 - c * c + 2.0f * c - 1.0f) / (2.0f * (c - 1.0f));
    c = 1.0f - 2.0f * c;
    return c - w2;
}

// Pseudo-random value in [0, 1) that depends only on the coordinates. At (0, 0) the cosine is 1,
// so the result is the fraction of the scale factor, about 0.547.
float rand2(float x, float y) { return fract(std::cos(x * 12.9898f + y * 4.1414f) * 43758.5453f); }

// Blends the random values at the four corners of the unit cell around the point. For (0.25, 0.75)
// the cell is (0, 0) and the smoothed weights are 0.15625 and 0.84375. On a whole-number point
// both weights are 0, which leaves that corner's own value.
float noise2(float x, float y)
{
    const float bx = std::floor(x), by = std::floor(y);
    const float fx = smooth(fract(x)), fy = smooth(fract(y));
    return mixf(mixf(rand2(bx, by), rand2(bx + 1, by), fx), mixf(rand2(bx, by + 1), rand2(bx + 1, by + 1), fx), fy);
}

// Adds four layers of noise2, doubling the coordinates and halving the weight each time. The
// weights 1, 0.5, 0.25 and 0.125 sum to 1.875, so the total can exceed 1.
float fbm2(float x, float y)
{
    float total = 0.0f, amplitude = 1.0f;
    for (int i = 0; i < 4; ++i) {
        total += noise2(x, y) * amplitude;
        x += x;
        y += y;
        amplitude *= 0.5f;
    }
    return total;
}

float hash(float p) { return fract(std::sin(p) * 43758.54f); }

// Same blend as noise2, but the corners are numbered on one line before hashing. A step in y adds
// 57, so the four corners are n, n + 1, n + 57 and n + 58, and the cells (57, 0) and (0, 1) share
// a number.
float noisefv2(float x, float y)
{
    const float ix = std::floor(x), iy = std::floor(y);
    float fx = fract(x), fy = fract(y);
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float n = ix + 57.0f * iy;
    return mixf(mixf(hash(n), hash(n + 1), fx), mixf(hash(n + 57), hash(n + 58), fx), fy);
}

// Flow around the centre c, at right angles to the offset from it. The 0.05 keeps the division
// finite when q equals c. An offset of (-0.5, -0.5) gives 0.25 * (-0.5, 0.5) / 0.55, about
// (-0.227, 0.227).
QVector2D vortF(QVector2D q, QVector2D c)
{
    const QVector2D d = q - c;
    return 0.25f * QVector2D(d.y(), -d.x()) / (QVector2D::dotProduct(d, d) + 0.05f);
}

// f1 of the "Make it fun!" pattern at time zero.
double pattern0(double x, double y)
{
    return std::sin(3.0 * (std::sin(10.0 * x) + std::sin(10.0 * y) + std::sin(10.0 * std::sqrt(x * x + y * y))));
}

// The colour expected where the filter leaves a fragment alone.
const QVector4D red(1.0f, 0.0f, 0.0f, 1.0f);
// The highest value hdr() can return. At the 0.99 cap the quotient is 0.0224 / -0.02 = -1.12, and
// 1 + 2.24 - 0.0225 = 3.2175.
const float hdrTop = 3.2175f;

// The tolerance is absolute for expected values up to 1 and relative above that: 1e-4 allows about
// 3.2e-4 around hdrTop. The comparison is written negated so that a NaN from the shader fails
// instead of slipping through.
bool fuzzy(const QVector4D &a, const QVector4D &b, float tolerance)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::abs(a[i] - b[i]) <= tolerance * std::max(1.0f, std::abs(b[i]))))
            return false;
    return true;
}

QByteArray text(const QVector4D &v)
{
    return QByteArray::number(v.x()) + ", " + QByteArray::number(v.y()) + ", " + QByteArray::number(v.z()) + ", "
            + QByteArray::number(v.w());
}

} // namespace

class TestShaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sources_data();
    void sources();
    void hdrMapping_data();
    void hdrMapping();
    void noiseFunctions_data();
    void noiseFunctions();
    void regions_data();
    void regions();
    void halfAndHalf_data();
    void halfAndHalf();
    void funPatternAtTimeZero_data();
    void funPatternAtTimeZero();
    void unknownFilterIsFire_data();
    void unknownFilterIsFire();
    void grammyVortexAtHalfSpeed();

private:
    std::unique_ptr<OffscreenGl> m_gl;
    std::unique_ptr<ShaderProbe> m_probe;
};

void TestShaders::initTestCase()
{
    // The context has to exist and be valid before the probe is built on top of it.
    m_gl = std::make_unique<OffscreenGl>();
    QVERIFY(m_gl->isValid());
    m_probe = std::make_unique<ShaderProbe>();
}

void TestShaders::cleanupTestCase()
{
    // The probe goes first, while the context it was created under still exists.
    m_probe.reset();
    m_gl.reset();
}

void TestShaders::sources_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("cubeMap");
    QTest::addColumn<bool>("texture");
    QTest::newRow("vertex") << QStringLiteral("vertex") << false << false;
    // Every award's stage samples the cube map but the skull's, and a
    // texture where its row names one.
    for (const AwardTable::Award &award : AwardTable::awards)
        QTest::newRow(award.key) << QStringLiteral("fragment%1").arg(QLatin1String(award.key))
                                 << (QLatin1String(award.key) != QLatin1String("skull")) << (award.texture[0] != '\0');
}

void TestShaders::sources()
{
    QFETCH(QString, file);
    QFETCH(bool, cubeMap);
    QFETCH(bool, texture);
    // The byte checks that follow apply to the vertex stage as well as to the fragment stages.
    const QByteArray code = ShaderProbe::source(QStringLiteral(":/shader/%1.glsl").arg(file));
    QVERIFY(!code.isEmpty());
    QVERIFY(!code.contains("#version"));
    QVERIFY(!code.contains('@'));
    // Both counts must equal the number of CR LF pairs, so neither a lone line feed nor a lone
    // carriage return can pass.
    QCOMPARE(code.count('\n'), code.count("\r\n"));
    QCOMPARE(code.count('\r'), code.count("\r\n"));
    for (const char c : code)
        QVERIFY(uchar(c) < 128);
    // The remaining checks need an award name, which the vertex row does not have.
    if (file == QLatin1String("vertex"))
        return;
    // Drops the eight letters of "fragment", so "fragmentemmy" becomes "emmy".
    const auto program = ShaderProbe::awardProgram(file.mid(8));
    QVERIFY(program);
    // The location is -1 for a uniform that the linked program does not use, so this tests real
    // use and not just a declaration.
    QCOMPARE(program->uniformLocation("uCubeMap") >= 0, cubeMap);
    QCOMPARE(program->uniformLocation("uTexture") >= 0, texture);
    for (const char *name : {"uCenter", "uFilter", "uTime"})
        QVERIFY2(program->uniformLocation(name) >= 0, name);
}

void TestShaders::hdrMapping_data()
{
    QTest::addColumn<QString>("award");
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QVector4D>("input");
    QTest::addColumn<QVector4D>("expected");
    const QVector4D low(0.0f, 0.5f, 0.25f, 0.75f);
    // 0.99544 to the power 2.2 falls just short of the 0.99 cap, while 1.0 and 2.0 are well beyond
    // it and must come out equal.
    const QVector4D high(0.99544f, 1.0f, 2.0f, 0.9f);
    for (const QVector4D &in : {low, high})
        QTest::newRow(text(in)) << QStringLiteral("laurel") << QByteArray("LDRtoHDR(uProbe)") << in
                                << QVector4D(hdr(in.x()), hdr(in.y()), hdr(in.z()), hdr(in.w()));
    // These expectations are written out and not taken from hdr(), so an error made both there and
    // in the shader would still show. 0.99545 lies just past the cap and already gives the top
    // value.
    QTest::newRow("pinned values") << QStringLiteral("emmy") << QByteArray("LDRtoHDR(uProbe)")
                                   << QVector4D(0.0f, 0.5f, 0.99545f, 1.0f)
                                   << QVector4D(0.0f, 0.2239f, hdrTop, hdrTop);
    // Champion's function is called with three components. The probe's alpha of 0.3 must not
    // appear in the result, which has alpha 1.
    QTest::newRow("champion keeps alpha 1") << QStringLiteral("champion") << QByteArray("LDRtoHDR(uProbe.rgb)")
                                            << QVector4D(0.0f, 0.5f, 1.0f, 0.3f)
                                            << QVector4D(0.0f, 0.2239f, hdrTop, 1.0f);
}

void TestShaders::hdrMapping()
{
    QFETCH(QString, award);
    QFETCH(QByteArray, call);
    QFETCH(QVector4D, input);
    QFETCH(QVector4D, expected);
    const auto program = ShaderProbe::functionProgram(award, call);
    QVERIFY(program);
    const QVector4D result = m_probe->run(*program, {}, input);
    QVERIFY2(fuzzy(result, expected, 2e-4f), text(result) + " expected " + text(expected));
}

void TestShaders::noiseFunctions_data()
{
    QTest::addColumn<QVector4D>("input");
    // The first two components are the point, the last two the vortex centre. The rows include a
    // whole-number point and a negative y: -2.25 must round down to -3 with fraction 0.75, not
    // towards zero.
    for (const QVector4D &in : {QVector4D(0.0f, 0.0f, 0.5f, 0.5f), QVector4D(0.25f, 0.75f, -1.0f, 0.0f),
                                QVector4D(1.5f, -2.25f, 0.0f, 0.6f), QVector4D(3.7f, 0.2f, 3.0f, -0.6f)})
        QTest::newRow(text(in)) << in;
}

void TestShaders::noiseFunctions()
{
    QFETCH(QVector4D, input);
    static const auto noises =
            ShaderProbe::functionProgram(QStringLiteral("laurel"),
                                         "vec4(rand(uProbe.xy), noise(uProbe.xy), fbm(uProbe.xy), Noisefv2(uProbe.xy))");
    static const auto vortex =
            ShaderProbe::functionProgram(QStringLiteral("laurel"), "vec4(VortF(uProbe.xy, uProbe.zw), 0.0, 0.0)");
    QVERIFY(noises);
    QVERIFY(vortex);
    const float x = input.x(), y = input.y();
    // The hashes scale a sine by about 4e4, so the GPU's own sine shows in the
    // third decimal; a wrong constant or formula moves them far more.
    const QVector4D expectedNoise(rand2(x, y), noise2(x, y), fbm2(x, y), noisefv2(x, y));
    const QVector4D noise = m_probe->run(*noises, {}, input);
    QVERIFY2(fuzzy(noise, expectedNoise, 0.01f), text(noise) + " expected " + text(expectedNoise));
    const QVector2D flow = vortF(input.toVector2D(), QVector2D(input.z(), input.w()));
    const QVector4D expectedFlow(flow.x(), flow.y(), 0.0f, 0.0f);
    // The flow contains no sine, so it can be held to a much tighter tolerance than the noise.
    const QVector4D result = m_probe->run(*vortex, {}, input);
    QVERIFY2(fuzzy(result, expectedFlow, 1e-5f), text(result) + " expected " + text(expectedFlow));
}

namespace {
// The part of an award that a vertex belongs to: the body shows the filtered material, the plinth
// is green, and the plate keeps the material colour unfiltered.
enum class Region { Body, Plinth, Plate };
}
// Needed for the Region test column. The macro must stand at global scope, which is why the enum
// has a short namespace of its own above.
Q_DECLARE_METATYPE(Region)

void TestShaders::regions_data()
{
    QTest::addColumn<QString>("award");
    QTest::addColumn<QVector3D>("vertex");
    QTest::addColumn<Region>("region");
    const auto row = [](const char *name, const char *award, QVector3D vertex, Region region) {
        QTest::newRow(name) << QString::fromLatin1(award) << vertex << region;
    };
    // Points at angle a = pi + atan(y, x) on the radius r.
    const auto at = [](float a, float z) {
        // Taking pi off undoes the offset in the angle. For a = 3.0 the point is about (9.90,
        // -1.41).
        return QVector3D(10.0f * std::cos(a - 3.1415926f), 10.0f * std::sin(a - 3.1415926f), z);
    };
    row("laurel below 41", "laurel", {3, 4, 40.99f}, Region::Plinth);
    row("laurel at 41", "laurel", {3, 4, 41.0f}, Region::Body);
    // Rows on and beside a limit show which side owns it. Emmy's plinth excludes both ends: 17.5
    // and 43 are body, 17.51 and 42.99 are plinth.
    row("emmy at 17.5", "emmy", {3, 4, 17.5f}, Region::Body);
    row("emmy foot", "emmy", {3, 4, 5.0f}, Region::Body);
    row("emmy above 17.5", "emmy", {3, 4, 17.51f}, Region::Plinth);
    row("emmy below 43", "emmy", {3, 4, 42.99f}, Region::Plinth);
    row("emmy at 43", "emmy", {3, 4, 43.0f}, Region::Body);
    row("globe below 2.2", "globe", {1, 1, 2.19f}, Region::Plinth);
    row("globe at 2.2", "globe", {1, 1, 2.2f}, Region::Body);
    row("grammy below 41", "grammy", {3, 4, 40.99f}, Region::Plinth);
    row("grammy at 41", "grammy", {3, 4, 41.0f}, Region::Body);
    row("mtv at 2", "mtv", at(3.0f, 2.0f), Region::Body);
    row("mtv above 2", "mtv", at(3.0f, 2.01f), Region::Plinth);
    row("mtv below 54", "mtv", at(3.0f, 53.99f), Region::Plinth);
    row("mtv at 54", "mtv", at(3.0f, 54.0f), Region::Body);
    // The angle limits are tested only from either side, because an angle rebuilt from cosine and
    // sine cannot be relied on to hit 1.7 exactly.
    row("mtv plate below 1.7", "mtv", at(1.69f, 20.0f), Region::Plate);
    row("mtv past 1.7", "mtv", at(1.71f, 20.0f), Region::Plinth);
    row("mtv before 4.33", "mtv", at(4.32f, 20.0f), Region::Plinth);
    row("mtv plate above 4.33", "mtv", at(4.34f, 20.0f), Region::Plate);
    row("mtv plate at 12", "mtv", at(1.0f, 12.0f), Region::Plinth);
    row("mtv plate above 12", "mtv", at(1.0f, 12.01f), Region::Plate);
    row("mtv plate below 44", "mtv", at(5.0f, 43.99f), Region::Plate);
    row("mtv plate at 44", "mtv", at(5.0f, 44.0f), Region::Plinth);
    // World has two separate plinth bands, between 6 and 14 and between 33 and 38, with body at
    // the four limits.
    row("world at 6", "world", {3, 4, 6.0f}, Region::Body);
    row("world above 6", "world", {3, 4, 6.01f}, Region::Plinth);
    row("world below 14", "world", {3, 4, 13.99f}, Region::Plinth);
    row("world at 14", "world", {3, 4, 14.0f}, Region::Body);
    row("world at 33", "world", {3, 4, 33.0f}, Region::Body);
    row("world above 33", "world", {3, 4, 33.01f}, Region::Plinth);
    row("world below 38", "world", {3, 4, 37.99f}, Region::Plinth);
    row("world at 38", "world", {3, 4, 38.0f}, Region::Body);
    row("champion low", "champion", {0.1f, 0.5f, -0.5f}, Region::Body);
    row("skull", "skull", {3, 4, 10.0f}, Region::Body);
}

void TestShaders::regions()
{
    QFETCH(QString, award);
    QFETCH(QVector3D, vertex);
    QFETCH(Region, region);
    const auto program = ShaderProbe::awardProgram(award);
    QVERIFY(program);
    // Material: pure red ambient only. With the HDR filter the body's red runs
    // to the top of the mapping, plates stay at 1, and the green plinths carry
    // no red at all.
    ShaderProbe::Fragment fragment;
    fragment.vertex = vertex;
    fragment.filter = 1;
    const QVector4D colour = m_probe->run(*program, fragment);
    switch (region) {
    case Region::Body:
        if (award == QLatin1String("skull")) // red material times green bone: filtered black, alpha mapped
            QVERIFY2(fuzzy(colour, QVector4D(0.0f, 0.0f, 0.0f, hdrTop), 1e-4f), text(colour));
        else
            QVERIFY2(fuzzy(colour, QVector4D(hdrTop, 0.0f, 0.0f, award == QLatin1String("champion") ? 1.0f : hdrTop),
                           1e-4f),
                     text(colour));
        break;
    case Region::Plate:
        QVERIFY2(fuzzy(colour, red, 1e-5f), text(colour));
        break;
    case Region::Plinth:
        // Red must be exactly zero, which rules out both other red regions. Green is only held to
        // a range, whose lower end rejects black.
        QVERIFY2(colour.x() == 0.0f && colour.y() > 0.05f && colour.y() <= 1.7f, text(colour));
        break;
    }
}

void TestShaders::halfAndHalf_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<bool>("mapped");
    QTest::newRow("below centre") << 2.99f << false;
    QTest::newRow("at centre") << 3.0f << false;
    QTest::newRow("above centre") << 3.01f << true;
}

void TestShaders::halfAndHalf()
{
    QFETCH(float, x);
    QFETCH(bool, mapped);
    const auto program = ShaderProbe::awardProgram(QStringLiteral("laurel"));
    QVERIFY(program);
    ShaderProbe::Fragment fragment;
    // Only x may decide. Here y is always below its centre and z always above, so comparing either
    // of those would give one answer for all three rows. The centre at 3 instead of 0 also exposes
    // a comparison with plain zero.
    fragment.vertex = QVector3D(x, -20.0f, 80.0f);
    fragment.center = QVector3D(3.0f, 0.0f, 75.0f);
    fragment.filter = 2;
    const QVector4D colour = m_probe->run(*program, fragment);
    const QVector4D expected = mapped ? QVector4D(hdrTop, 0.0f, 0.0f, hdrTop) : red;
    QVERIFY2(fuzzy(colour, expected, 1e-4f), text(colour));
}

void TestShaders::funPatternAtTimeZero_data()
{
    QTest::addColumn<QVector2D>("xy");
    int positive = 0, negative = 0;
    // Walks along a line of points until both signs have at least four rows, or 40 points have
    // been tried. The first point, (-1.3, 0.9), gives about -0.33 and counts as negative.
    for (int i = 0; i < 40 && (positive < 4 || negative < 4); ++i) {
        const QVector2D xy(-1.3f + 0.37f * i, 0.9f - 0.23f * i);
        const double f1 = pattern0(xy.x(), xy.y());
        if (std::abs(f1) < 0.2) // keep clear of the sign change
            continue;
        (f1 > 0 ? positive : negative)++;
        QTest::newRow(text(QVector4D(xy, 0, 0))) << xy;
    }
}

void TestShaders::funPatternAtTimeZero()
{
    QFETCH(QVector2D, xy);
    const auto program = ShaderProbe::awardProgram(QStringLiteral("grammy"));
    QVERIFY(program);
    ShaderProbe::Fragment fragment;
    // A height of 100 is above the grammy plinth, so the material and filter decide the colour.
    fragment.vertex = QVector3D(xy, 100.0f);
    fragment.filter = 3;
    const QVector4D colour = m_probe->run(*program, fragment);
    const bool mapped = pattern0(xy.x(), xy.y()) > 0;
    QVERIFY2(fuzzy(colour, mapped ? QVector4D(hdrTop, 0.0f, 0.0f, hdrTop) : red, 1e-4f), text(colour));
}

void TestShaders::unknownFilterIsFire_data()
{
    QTest::addColumn<int>("filter");
    QTest::newRow("6") << 6;
    QTest::newRow("-1") << -1;
}

void TestShaders::unknownFilterIsFire()
{
    QFETCH(int, filter);
    const auto program = ShaderProbe::awardProgram(QStringLiteral("world"));
    QVERIFY(program);
    // White ambient gives the filters something to alter in every channel, and the last check
    // relies on it to show that a filter ran.
    m_probe->setMaterial(QVector4D(1, 1, 1, 1), QVector4D(), QVector4D(), 10.0f);
    ShaderProbe::Fragment fragment;
    fragment.vertex = QVector3D(3.0f, 4.0f, 100.0f);
    fragment.texture = QVector2D(0.3f, 0.2f);
    fragment.time = 1234.0f;
    fragment.filter = 5;
    const QVector4D fire = m_probe->run(*program, fragment);
    fragment.filter = 4;
    const QVector4D vortex = m_probe->run(*program, fragment);
    fragment.filter = filter;
    const QVector4D colour = m_probe->run(*program, fragment);
    // Red is put back before the checks, because a failing check returns at once and would leave
    // white in the shared probe for later tests.
    m_probe->setMaterial(red, QVector4D(), QVector4D(), 10.0f);
    QCOMPARE(colour, fire);
    QVERIFY(colour != vortex);
    QVERIFY(colour != QVector4D(1, 1, 1, 1));
}

void TestShaders::grammyVortexAtHalfSpeed()
{
    const auto grammy = ShaderProbe::awardProgram(QStringLiteral("grammy"));
    const auto laurel = ShaderProbe::awardProgram(QStringLiteral("laurel"));
    QVERIFY(grammy);
    QVERIFY(laurel);
    ShaderProbe::Fragment fragment;
    fragment.vertex = QVector3D(3.0f, 4.0f, 100.0f);
    fragment.texture = QVector2D(0.3f, -0.2f);
    fragment.filter = 4;
    fragment.time = 6000.0f;
    const QVector4D grammyAt6 = m_probe->run(*grammy, fragment);
    fragment.time = 3000.0f;
    const QVector4D laurelAt3 = m_probe->run(*laurel, fragment);
    const QVector4D grammyAt3 = m_probe->run(*grammy, fragment);
    // Grammy at 6000 must match laurel at 3000. The next check requires the two to differ at equal
    // times, since a pattern that ignored time would pass this one.
    QVERIFY2(fuzzy(grammyAt6, laurelAt3, 1e-5f), text(grammyAt6) + " vs " + text(laurelAt3));
    QVERIFY(!fuzzy(grammyAt3, laurelAt3, 1e-3f));
}

int main(int argc, char *argv[])
{
    // The application object comes first and is destroyed last, after the test object declared
    // below it.
    QGuiApplication app(argc, argv);
    TestShaders test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shaders.moc"
