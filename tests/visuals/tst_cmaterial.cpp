/*
 * Tests CMaterial against a live OpenGL context. The data-driven cases build a material, compare
 * its getters with known preset values, then call apply() and read the front-face state back from
 * the driver. Before such a read, resetFrontMaterial() plants marker values, so a slot that was
 * not sent still shows its marker. Further cases cover indexes outside the table and the colour
 * material sent by applyColor(). The tests share the context that initTestCase() creates.
 */
#include "offscreengl.h"
#include "visuals/cmaterial.h"

#include <QtTest>

#include <GL/gl.h>

using Rgba = QVector<float>;

namespace {

// Front-face material state as read back by frontMaterial(), kept apart from the values a
// CMaterial reports about itself.
struct Sent
{
    Rgba ambient;
    Rgba diffuse;
    Rgba specular;
    float shininess;
};

// What the fixed-function pipeline holds for the front faces right now.
Sent frontMaterial()
{
    // The vectors need four elements up front, because glGetMaterialfv writes four floats straight
    // through data(). Shininess starts at -1, outside the 0 to 128 that OpenGL accepts, so a query
    // that wrote nothing would stand out.
    Sent sent{Rgba(4), Rgba(4), Rgba(4), -1.0f};
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, sent.ambient.data());
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, sent.diffuse.data());
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, sent.specular.data());
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &sent.shininess);
    return sent;
}

// Back faces keep their defaults while front faces change, so a wrong face
// argument shows up as a mismatch here.
void resetFrontMaterial()
{
    // No expected colour contains -7, and material colours are not clamped when set, so a leftover
    // marker reads back unchanged.
    const GLfloat marker[] = {-7.0f, -7.0f, -7.0f, -7.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, marker);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, marker);
    glMaterialfv(GL_FRONT, GL_SPECULAR, marker);
    // Shininess cannot take the -7 marker, since OpenGL rejects values outside 0 to 128. 127 is
    // legal and is expected by none of the rows.
    glMaterialf(GL_FRONT, GL_SHININESS, 127.0f);
}

} // namespace

class TestCMaterial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void presets_data();
    void presets();
    void outOfRangeKeepsColours_data();
    void outOfRangeKeepsColours();
    void constructedOutOfRange();
    void applyColor_data();
    void applyColor();

private:
    // Held by the test object so that the context outlives the individual test functions, which
    // call OpenGL directly.
    std::unique_ptr<OffscreenGl> m_gl;
};

void TestCMaterial::initTestCase()
{
    m_gl = std::make_unique<OffscreenGl>();
    // A failure here makes QtTest skip the remaining test functions, so none of them runs without
    // a context.
    QVERIFY2(m_gl->isValid(), "no OpenGL context (is DISPLAY set to an X server?)");
}

void TestCMaterial::presets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Rgba>("ambient");
    QTest::addColumn<Rgba>("diffuse");
    QTest::addColumn<Rgba>("specular");
    QTest::addColumn<float>("shininess");

    QTest::newRow("0 Brass") << 0 << Rgba{0.329412f, 0.223529f, 0.027451f, 1.0f}
                             << Rgba{0.780392f, 0.568627f, 0.113725f, 1.0f}
                             << Rgba{0.992157f, 0.941176f, 0.807843f, 1.0f} << 27.8974f;
    QTest::newRow("6 Gold") << 6 << Rgba{0.24725f, 0.1995f, 0.0745f, 1.0f}
                            << Rgba{0.75164f, 0.60648f, 0.22648f, 1.0f}
                            << Rgba{0.628281f, 0.555802f, 0.366065f, 1.0f} << 51.2f;
    QTest::newRow("8 Tin") << 8 << Rgba{0.105882f, 0.058824f, 0.113725f, 1.0f}
                           << Rgba{0.427451f, 0.470588f, 0.541176f, 1.0f}
                           << Rgba{0.333333f, 0.333333f, 0.521569f, 1.0f} << 9.84615f;
    QTest::newRow("9 Silver") << 9 << Rgba{0.19225f, 0.19225f, 0.19225f, 1.0f}
                              << Rgba{0.50754f, 0.50754f, 0.50754f, 1.0f}
                              << Rgba{0.508273f, 0.508273f, 0.508273f, 1.0f} << 51.2f;
    // The alpha of 0.82 shows that the fourth component is carried through too; the other named
    // materials here have alpha 1.
    QTest::newRow("13 Obsidian") << 13 << Rgba{0.05375f, 0.05f, 0.06625f, 0.82f}
                                 << Rgba{0.18275f, 0.17f, 0.22525f, 0.82f}
                                 << Rgba{0.332741f, 0.328634f, 0.346435f, 0.82f} << 38.4f;
    QTest::newRow("19 Cyan plastic") << 19 << Rgba{0.0f, 0.1f, 0.06f, 1.0f}
                                     << Rgba{0.0f, 0.5098039f, 0.5098039f, 1.0f}
                                     << Rgba{0.5f, 0.5f, 0.5f, 1.0f} << 32.0f;
    QTest::newRow("29 Yellow rubber") << 29 << Rgba{0.05f, 0.05f, 0.0f, 1.0f}
                                      << Rgba{0.5f, 0.5f, 0.4f, 1.0f}
                                      << Rgba{0.7f, 0.7f, 0.04f, 1.0f} << 10.0f;
    // The last entry of the table is all zeros, alpha included. constructedOutOfRange() expects
    // the same values for index 31.
    QTest::newRow("30 No material") << 30 << Rgba{0.0f, 0.0f, 0.0f, 0.0f} << Rgba{0.0f, 0.0f, 0.0f, 0.0f}
                                    << Rgba{0.0f, 0.0f, 0.0f, 0.0f} << 0.0f;
}

// Each preset is held exactly and reaches the front-face material slots it
// belongs to.
void TestCMaterial::presets()
{
    QFETCH(int, index);
    QFETCH(Rgba, ambient);
    QFETCH(Rgba, diffuse);
    QFETCH(Rgba, specular);
    QFETCH(float, shininess);

    const CMaterial material(index);
    QCOMPARE(material.index(), index);
    QCOMPARE(material.ambient(), ambient);
    QCOMPARE(material.diffuse(), diffuse);
    QCOMPARE(material.specular(), specular);
    QCOMPARE(material.shininess(), shininess);

    // The order matters: markers first, then apply(), then the read. Without the reset, values
    // left by the previous row could hide a missing call.
    resetFrontMaterial();
    material.apply();
    const Sent sent = frontMaterial();
    QCOMPARE(sent.ambient, ambient);
    QCOMPARE(sent.diffuse, diffuse);
    QCOMPARE(sent.specular, specular);
    QCOMPARE(sent.shininess, shininess);

    // The back faces are never touched: they keep OpenGL's default ambient.
    Rgba back(4);
    glGetMaterialfv(GL_BACK, GL_AMBIENT, back.data());
    QCOMPARE(back, (Rgba{0.2f, 0.2f, 0.2f, 1.0f}));
}

void TestCMaterial::outOfRangeKeepsColours_data()
{
    QTest::addColumn<int>("index");
    // 31 is the first index past the last entry, 30, and -1 the first one below the table.
    QTest::newRow("31") << 31;
    QTest::newRow("-1") << -1;
    QTest::newRow("INT_MIN") << std::numeric_limits<int>::min();
}

void TestCMaterial::outOfRangeKeepsColours()
{
    QFETCH(int, index);
    CMaterial material(6);
    // The new index is recorded even though the colours stay. Starting from gold, setMaterial(31)
    // leaves index() at 31 while the shininess is still gold's 51.2.
    material.setMaterial(index);
    QCOMPARE(material.index(), index);
    const CMaterial gold(6);
    QCOMPARE(material.ambient(), gold.ambient());
    QCOMPARE(material.diffuse(), gold.diffuse());
    QCOMPARE(material.specular(), gold.specular());
    QCOMPARE(material.shininess(), 51.2f);

    // A later valid index still takes effect.
    material.setMaterial(28);
    QCOMPARE(material.index(), 28);
    QCOMPARE(material.diffuse(), (Rgba{0.5f, 0.5f, 0.5f, 1.0f}));
}

// A material built from an index outside the table holds the neutral entry,
// so apply() always has four values per colour to send.
void TestCMaterial::constructedOutOfRange()
{
    // Unlike setMaterial(), the constructor has no earlier colours to keep, so zeros are expected
    // here; index() still reports 31.
    const CMaterial material(31);
    QCOMPARE(material.index(), 31);
    const Rgba zeros{0.0f, 0.0f, 0.0f, 0.0f};
    QCOMPARE(material.ambient(), zeros);
    QCOMPARE(material.diffuse(), zeros);
    QCOMPARE(material.specular(), zeros);
    QCOMPARE(material.shininess(), 0.0f);

    resetFrontMaterial();
    material.apply();
    const Sent sent = frontMaterial();
    QCOMPARE(sent.ambient, zeros);
    QCOMPARE(sent.specular, zeros);
    QCOMPARE(sent.shininess, 0.0f);
}

void TestCMaterial::applyColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<Rgba>("ambient");
    QTest::addColumn<Rgba>("diffuse");
    QTest::addColumn<Rgba>("specular");

    // Ambient is 0.2 times the colour, diffuse 0.8 times, and specular is black, with the colour's
    // own alpha in all three. White therefore gives 0.2 and 0.8 with alpha 1.
    QTest::newRow("opaque white") << QColor(Qt::white) << Rgba{0.2f, 0.2f, 0.2f, 1.0f}
                                  << Rgba{0.8f, 0.8f, 0.8f, 1.0f} << Rgba{0.0f, 0.0f, 0.0f, 1.0f};
    // Blue at alpha 0 gives 0.2 and 0.8 in the blue channel only. The zero alpha must reach the
    // specular colour as well, although that is black anyway.
    QTest::newRow("transparent blue") << QColor(0, 0, 255, 0) << Rgba{0.0f, 0.0f, 0.2f, 0.0f}
                                      << Rgba{0.0f, 0.0f, 0.8f, 0.0f} << Rgba{0.0f, 0.0f, 0.0f, 0.0f};
}

// The colour material is sent without touching the stored preset.
void TestCMaterial::applyColor()
{
    QFETCH(QColor, color);
    QFETCH(Rgba, ambient);
    QFETCH(Rgba, diffuse);
    QFETCH(Rgba, specular);

    const CMaterial material(0);
    resetFrontMaterial();
    material.applyColor(color);
    const Sent sent = frontMaterial();
    QCOMPARE(sent.ambient, ambient);
    QCOMPARE(sent.diffuse, diffuse);
    QCOMPARE(sent.specular, specular);
    // Zero has to be sent explicitly, because the reset left 127 in this slot.
    QCOMPARE(sent.shininess, 0.0f);

    // Applying the preset afterwards must bring brass back, which shows that applyColor() changed
    // the OpenGL state but not the material.
    material.apply();
    const Sent brass = frontMaterial();
    QCOMPARE(brass.ambient, material.ambient());
    QCOMPARE(brass.diffuse, material.diffuse());
    QCOMPARE(brass.specular, material.specular());
    QCOMPARE(brass.shininess, 27.8974f);
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestCMaterial)
#include "tst_cmaterial.moc"
