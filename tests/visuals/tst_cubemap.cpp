#include "offscreengl.h"
#include "visuals/qtopenglcubemap.h"

#include <QtTest>

#include <GL/gl.h>

using Face = QOpenGLTexture::CubeMapFace;
Q_DECLARE_METATYPE(QOpenGLTexture::CubeMapFace)

namespace {

// Every pixel gets its own colour (10 bits of x, 10 of y), so a tile taken
// one row or column off is told apart from the right one.
QImage uniqueCross(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x >> 2, ((x & 3) << 6) | (y >> 4), (y & 15) << 4);
    }
    return image;
}

const Face faces[] = {QOpenGLTexture::CubeMapNegativeZ, QOpenGLTexture::CubeMapNegativeY,
                       QOpenGLTexture::CubeMapPositiveZ, QOpenGLTexture::CubeMapNegativeX,
                       QOpenGLTexture::CubeMapPositiveX, QOpenGLTexture::CubeMapPositiveY};

} // namespace

class TestCubeMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cutting_data();
    void cutting();
    void missingImage();
    void upload();

private:
    QString writeCross(const QSize &size);

    QTemporaryDir m_dir;
};

void TestCubeMap::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestCubeMap::writeCross(const QSize &size)
{
    const QString fileName =
        m_dir.filePath(QStringLiteral("cross-%1x%2.png").arg(size.width()).arg(size.height()));
    if (!QFile::exists(fileName) && !uniqueCross(size).save(fileName))
        return QString();
    return fileName;
}

void TestCubeMap::cutting_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("s");
    // Tile origins in member order: -Z, -Y, +Z, -X, +X, +Y.
    QTest::addColumn<QVector<QPoint>>("origins");

    QTest::newRow("900x680 bottom tile at row 453")
        << QSize(900, 680) << 225
        << QVector<QPoint>{{675, 225}, {225, 453}, {225, 225}, {0, 225}, {450, 225}, {225, 0}};
    QTest::newRow("4s x 3s on the grid")
        << QSize(4 * 128, 3 * 128) << 128
        << QVector<QPoint>{{384, 128}, {128, 256}, {128, 128}, {0, 128}, {256, 128}, {128, 0}};
    QTest::newRow("800x700 width limits s")
        << QSize(800, 700) << 200
        << QVector<QPoint>{{600, 200}, {200, 466}, {200, 200}, {0, 200}, {400, 200}, {200, 0}};
    // Too wide: the right-hand tiles start at W/2 and 3W/4, not at 2s and 3s.
    QTest::newRow("1000x600 height limits s")
        << QSize(1000, 600) << 200
        << QVector<QPoint>{{750, 200}, {200, 400}, {200, 200}, {0, 200}, {500, 200}, {200, 0}};
}

// Each face is its source square copied pixel for pixel, in RGB32.
void TestCubeMap::cutting()
{
    QFETCH(QSize, size);
    QFETCH(int, s);
    QFETCH(QVector<QPoint>, origins);

    const QString fileName = writeCross(size);
    QVERIFY(!fileName.isEmpty());
    const QImage cross = uniqueCross(size);
    const QtOpenGLCubeMap cubeMap(fileName);
    for (int i = 0; i < 6; ++i) {
        const QImage &face = cubeMap.face(faces[i]);
        QCOMPARE(face.size(), QSize(s, s));
        QCOMPARE(face.format(), QImage::Format_RGB32);
        const QImage expected = cross.copy(QRect(origins[i], QSize(s, s)));
        QVERIFY2(face == expected, qPrintable(QStringLiteral("face %1 differs from its source").arg(i)));
    }
}

void TestCubeMap::missingImage()
{
    // Painting into the six empty faces is refused with a warning each.
    for (int i = 0; i < 6; ++i) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QPainter::begin")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QPainter::end")));
    }
    const QtOpenGLCubeMap cubeMap(m_dir.filePath(QStringLiteral("absent.png")));
    for (const Face face : faces)
        QVERIFY(cubeMap.face(face).isNull());
}

// The texture gets one s x s level per face with linear filtering and edge
// clamping, and each face lands on its own cube side.
void TestCubeMap::upload()
{
    const OffscreenGl gl;
    QVERIFY2(gl.isValid(), "no OpenGL context (is DISPLAY set to an X server?)");
    const QString fileName = writeCross(QSize(900, 680));
    QVERIFY(!fileName.isEmpty());
    QtOpenGLCubeMap cubeMap(fileName);
    while (glGetError() != GL_NO_ERROR) {}
    cubeMap.upload();
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));

    QOpenGLTexture &texture = cubeMap.texture();
    QVERIFY(texture.isCreated());
    QCOMPARE(texture.target(), QOpenGLTexture::TargetCubeMap);
    QCOMPARE(texture.width(), 225);
    QCOMPARE(texture.height(), 225);
    QCOMPARE(texture.mipLevels(), 1);
    QCOMPARE(texture.format(), QOpenGLTexture::RGBAFormat);

    texture.bind();
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &value);
    QCOMPARE(value, GLint(GL_LINEAR));
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, &value);
    QCOMPARE(value, GLint(GL_LINEAR));
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, &value);
    QCOMPARE(value, GLint(GL_CLAMP_TO_EDGE));
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, &value);
    QCOMPARE(value, GLint(GL_CLAMP_TO_EDGE));

    for (const Face face : faces) {
        const QImage &expected = cubeMap.face(face);
        QImage received(expected.size(), QImage::Format_RGB32);
        glGetTexImage(GLenum(face), 0, GL_BGRA, GL_UNSIGNED_BYTE, received.bits());
        QVERIFY2(received == expected, qPrintable(QStringLiteral("cube side 0x%1").arg(int(face), 0, 16)));
    }
    texture.release();
}

QTEST_MAIN(TestCubeMap)
#include "tst_cubemap.moc"
