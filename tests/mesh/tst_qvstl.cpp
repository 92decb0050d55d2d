/*
 * Loads STL and normal files from a temporary directory into a mesh, reads its OpenGL buffers
 * back, and draws it into a small framebuffer to see what reaches the shaders. initTestCase()
 * makes one offscreen context current and links the program that render() uses, and the other
 * tests rely on both. In the tests a mesh goes through createBuffers(), loadStl(), optionally
 * loadNormals(), then draw(). withoutContext() takes the context away for a while and has to give
 * it back.
 */
#include "mesh/qvstl.h"
#include "stlfixtures.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QTemporaryDir>
#include <QtTest>

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <vector>

using namespace StlFixtures;

// Needed before CVector3 can be a column type in addColumn() and QFETCH, and has to stand outside
// any namespace.
Q_DECLARE_METATYPE(CVector3)

namespace {

// Corners in clip space: covers the whole viewport, counter-clockwise.
const Triangle screen = {{1, 0, 0}, {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}}};

// Takes the handle by value: copies of a QOpenGLBuffer share the same buffer object. -1 says that
// it could not be bound, which no expected size equals.
int bufferSize(QOpenGLBuffer buffer)
{
    if (!buffer.bind())
        return -1;
    const int size = buffer.size();
    buffer.release();
    return size;
}

// The values start as NaN, so if the buffer cannot be bound or read, the comparison with a finite
// expected value fails instead of passing on leftovers.
std::vector<float> bufferFloats(QOpenGLBuffer buffer, int count)
{
    std::vector<float> values(size_t(count), NAN);
    if (buffer.bind()) {
        buffer.read(0, values.data(), 4 * count);
        buffer.release();
    }
    return values;
}

// Copies the floats in the byte order of the machine. The result does not depend on `values`
// afterwards.
QByteArray floatBytes(const std::vector<float> &values)
{
    return QByteArray(reinterpret_cast<const char *>(values.data()), int(4 * values.size()));
}

} // namespace

class TestQvStl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingFileOnNewMesh();
    void loadAfterTetrahedron_data();
    void loadAfterTetrahedron();
    void loadNormals_data();
    void loadNormals();
    void drawFeedsThePipeline();
    void drawUses32BitIndices();
    void drawEmptyMesh();
    void withoutContext();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QImage render(QvStl &mesh);

    // Members are destroyed in reverse order: the program goes while the context still exists, and
    // the context before the surface it was made current on.
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    QTemporaryDir m_dir;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
};

void TestQvStl::initTestCase()
{
    QSurfaceFormat format;
    // The shaders read gl_Normal, gl_MultiTexCoord0 and gl_Vertex, and the draw test queries the
    // classic client arrays. A core profile has none of these, so the format must be set before
    // surface and context are created.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    m_surface.setFormat(format);
    m_surface.create();
    m_context.setFormat(format);
    QVERIFY(m_context.create());
    QVERIFY(m_context.makeCurrent(&m_surface));
    QVERIFY(m_dir.isValid());

    // Shows what the draw feeds: |normal| in red and green, u + 0.5 in blue.
    m_program = std::make_unique<QOpenGLShaderProgram>();
    QVERIFY(m_program->addShaderFromSourceCode(QOpenGLShader::Vertex,
                                               "varying vec3 n;\n"
                                               "varying float u;\n"
                                               "void main() {\n"
                                               "  n = gl_Normal;\n"
                                               "  u = gl_MultiTexCoord0.x;\n"
                                               "  gl_Position = gl_Vertex;\n"
                                               "}\n"));
    QVERIFY(m_program->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                               "varying vec3 n;\n"
                                               "varying float u;\n"
                                               "void main() {\n"
                                               "  gl_FragColor = vec4(abs(n.xy), u + 0.5, 1.0);\n"
                                               "}\n"));
    // A failure in this function makes Qt Test skip the test functions, so they may count on a
    // current context and a linked program.
    QVERIFY(m_program->link());
}

// Returns the full path, or an empty string if the file cannot be opened or written in full. An
// existing file of that name is replaced, which lets each data row reuse the same names. The file
// is closed on return, so the mesh reads complete contents.
QString TestQvStl::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Draws the mesh into a fresh 32 x 32 framebuffer and returns the picture, with row 0 at the top.
// Needs the context to be current.
QImage TestQvStl::render(QvStl &mesh)
{
    QOpenGLFramebufferObject fbo(32, 32);
    fbo.bind();
    glViewport(0, 0, 32, 32);
    // Cleared to alpha 0 while the fragment shader writes alpha 1, so untouched pixels can be told
    // from black ones.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The program is bound outside the mesh, so draw() has to feed whatever program is current.
    m_program->bind();
    mesh.draw();
    m_program->release();
    const QImage image = fbo.toImage();
    fbo.release();
    return image;
}

// A failed first load must leave the mesh empty, with zero vectors for the bounds and not the
// extremes that an empty file produces.
void TestQvStl::missingFileOnNewMesh()
{
    QvStl mesh(nullptr);
    mesh.createBuffers();
    QVERIFY(!mesh.loadStl(m_dir.filePath("absent.stl")));
    QCOMPARE(mesh.vertexCount(), 0);
    compareVector(mesh.center(), {});
    compareVector(mesh.maximum(), {});
    compareVector(mesh.minimum(), {});
    compareVector(mesh.extent(), {});
}

// Each row is a second load into a mesh that already holds the tetrahedron. A successful load
// replaces it even with nothing, a failed one leaves it alone. `exists` false means that no file
// is written and an absent path is used.
void TestQvStl::loadAfterTetrahedron_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("vertexCount");
    QTest::addColumn<CVector3>("center");

    const CVector3 tetraCenter(1, 1.5f, 2);
    const QByteArray tetra = stl(tetrahedron());
    QTest::newRow("tetrahedron again") << tetra << true << true << 12 << tetraCenter;
    QTest::newRow("zero triangles") << header(0) << true << true << 0 << CVector3();
    QTest::newRow("80 bytes") << QByteArray(80, 's') << true << true << 0 << CVector3();
    // 174 bytes hold one whole record, (174 - 84) / 50 = 1. Its corners (0, 0, 0), (0, 3, 0) and
    // (2, 0, 0) have the centre (1, 1.5, 0).
    QTest::newRow("short file") << tetra.left(84 + 50 + 40) << true << true << 3
                                << CVector3(1, 1.5f, 0);
    // 0xfffffff0 is -16 as a signed number, so the load succeeds with no triangles although four
    // records follow.
    QTest::newRow("negative count") << header(0xfffffff0u) + records(tetrahedron()) << true << true
                                    << 0 << CVector3();
    // Refused or unreadable: the mesh keeps the tetrahedron.
    QTest::newRow("huge count") << header(300000000u) + records(tetrahedron()) << true << false
                                << 12 << tetraCenter;
    QTest::newRow("text STL") << QByteArray("solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                                            "vertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
                                            "endsolid t\n")
                              << true << false << 12 << tetraCenter;
    QTest::newRow("missing file") << QByteArray() << false << false << 12 << tetraCenter;
}

void TestQvStl::loadAfterTetrahedron()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, exists);
    QFETCH(bool, result);
    QFETCH(int, vertexCount);
    QFETCH(CVector3, center);

    QvStl mesh(nullptr);
    mesh.createBuffers();
    QVERIFY(mesh.loadStl(write("tetra.stl", stl(tetrahedron()))));
    // An empty path means that writing failed. It is checked below, so that a failed write is not
    // taken for a file the mesh refuses.
    const QString path = exists ? write("case.stl", file) : m_dir.filePath("absent.stl");
    QVERIFY(!path.isEmpty());

    QCOMPARE(mesh.loadStl(path), result);
    QCOMPARE(mesh.vertexCount(), vertexCount);
    compareVector(mesh.center(), center);
    const int triangles = vertexCount / 3;
    // Bytes per triangle: 3 corners of 3 floats are 36, of 2 floats 24, and 3 indices of 4 bytes
    // are 12. The tetrahedron thus has 144, 96, 144 and 48. The sizes also show whether a refused
    // load left the old buffers in place.
    QCOMPARE(bufferSize(mesh.normalBuffer()), 36 * triangles);
    QCOMPARE(bufferSize(mesh.texCoordBuffer()), 24 * triangles);
    QCOMPARE(bufferSize(mesh.vertexBuffer()), 36 * triangles);
    QCOMPARE(bufferSize(mesh.indexBuffer()), 12 * triangles);

    if (triangles == 0) {
        // The extreme values cancel in the centre and overflow in the extent.
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::isinf(mesh.extent()[i]) && mesh.extent()[i] < 0);
        // There are no elements to compare in an empty mesh.
        return;
    }
    // The uploaded arrays in corner order: positions as stored, stored
    // normals repeated, identity indices.
    const QVector<Triangle> tetra = tetrahedron();
    const std::vector<float> positions = bufferFloats(mesh.vertexBuffer(), 3 * vertexCount);
    const std::vector<float> normals = bufferFloats(mesh.normalBuffer(), 3 * vertexCount);
    std::vector<quint32> indices(static_cast<size_t>(vertexCount));
    // A named copy of the handle, because it has to stay bound from bind() through read() to
    // release().
    QOpenGLBuffer indexBuffer = mesh.indexBuffer();
    QVERIFY(indexBuffer.bind());
    QVERIFY(indexBuffer.read(0, indices.data(), 4 * vertexCount));
    indexBuffer.release();
    for (int k = 0; k < vertexCount; ++k) {
        // Works for the short file too: the rows that get here hold the tetrahedron or its first
        // triangle, so corner k is always corner k % 3 of triangle k / 3.
        const Triangle &t = tetra[k / 3];
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(positions[size_t(3 * k + i)], t.corners[k % 3][i]);
            QCOMPARE(normals[size_t(3 * k + i)], t.normal[i]);
        }
        QCOMPARE(indices[size_t(k)], quint32(k));
    }
}

// The tetrahedron needs 12 * 12 = 144 bytes of normals. A file with fewer leaves the stored face
// normals in place, a longer one is uploaded whole, and a remainder of less than a float is cut
// off. A size of -1 marks a file that is never written.
void TestQvStl::loadNormals_data()
{
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<int>("bufferBytes");
    QTest::addColumn<bool>("fromFile");

    QTest::newRow("missing file") << -1 << 144 << false;
    QTest::newRow("exact") << 144 << 144 << true;
    QTest::newRow("trailing 3 bytes") << 147 << 144 << true;
    QTest::newRow("longer") << 200 << 200 << true;
    QTest::newRow("one float short") << 140 << 144 << false;
    QTest::newRow("empty") << 0 << 144 << false;
}

void TestQvStl::loadNormals()
{
    QFETCH(int, fileBytes);
    QFETCH(int, bufferBytes);
    QFETCH(bool, fromFile);

    QvStl mesh(nullptr);
    mesh.createBuffers();
    QVERIFY(mesh.loadStl(write("tetra.stl", stl(tetrahedron()))));
    // 64 floats are 256 bytes, enough for the longest row of 200. The values end in .25 while the
    // face normals are whole numbers, so the two sources cannot be confused.
    std::vector<float> smooth(64);
    for (size_t i = 0; i < smooth.size(); ++i)
        smooth[i] = 0.25f + float(i);
    const QString path = fileBytes < 0 ? m_dir.filePath("absent.buf")
                                       : write("case.buf", floatBytes(smooth).left(fileBytes));
    QVERIFY(!path.isEmpty());

    mesh.loadNormals(path);
    QCOMPARE(bufferSize(mesh.normalBuffer()), bufferBytes);
    const std::vector<float> normals = bufferFloats(mesh.normalBuffer(), bufferBytes / 4);
    const QVector<Triangle> tetra = tetrahedron();
    for (int f = 0; f < bufferBytes / 4; ++f) {
        // Nine floats belong to a triangle, so float 31 is component 1 of the normal of triangle
        // 3. With 200 bytes f runs to 49, past the four triangles, but then the file supplies the
        // value and `tetra` is not indexed.
        const float expected = fromFile ? smooth[size_t(f)] : tetra[f / 9].normal[f % 3];
        QCOMPARE(normals[size_t(f)], expected);
    }
}

void TestQvStl::drawFeedsThePipeline()
{
    QvStl mesh(nullptr);
    mesh.createBuffers();
    QVERIFY(mesh.loadStl(write("screen.stl", stl({screen}))));
    QImage image = render(mesh);
    // Face normal (1, 0, 0); u = y / 4 runs from -0.25 to 0.75 over the
    // corners, so the blue channel follows the row.
    QCOMPARE(qRed(image.pixel(16, 16)), 255);
    QCOMPARE(qGreen(image.pixel(16, 16)), 0);
    const int top = qBlue(image.pixel(16, 0));
    const int bottom = qBlue(image.pixel(16, 31));
    // The outer rows show y close to 1 and -1, so blue is close to 0.75 and 0.25, or 191 and 63.
    // Pixel centres lie 1/32 inside the edge, which shifts blue by about 2, hence the tolerance of
    // 3.
    QVERIFY2(std::abs(top - int(255 * (1 / 4.0 + 0.5))) <= 3, qPrintable(QString::number(top)));
    QVERIFY2(std::abs(bottom - int(255 * (-1 / 4.0 + 0.5))) <= 3,
             qPrintable(QString::number(bottom)));

    // Smoothed normals replace the face normals.
    const std::vector<float> up = {0, 1, 0, 0, 1, 0, 0, 1, 0};
    // Nine floats are exactly the 36 bytes that three corners need, so the file is accepted.
    mesh.loadNormals(write("screen.buf", floatBytes(up)));
    image = render(mesh);
    QCOMPARE(qRed(image.pixel(16, 16)), 0);
    QCOMPARE(qGreen(image.pixel(16, 16)), 255);

    // Nothing stays bound or enabled.
    GLint binding = -1;
    // `binding` starts at -1, so a query that stores nothing does not pass for an unbound buffer.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &binding);
    QCOMPARE(binding, 0);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &binding);
    QCOMPARE(binding, 0);
    QVERIFY(!glIsEnabled(GL_NORMAL_ARRAY));
    QVERIFY(!glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    QVERIFY(!glIsEnabled(GL_VERTEX_ARRAY));
}

void TestQvStl::drawUses32BitIndices()
{
    // Only the last triangle, whose corners lie past index 65,535, is on screen;
    // 16-bit indices would wrap to one of the off-screen triangles.
    const Triangle away = {{0, 0, 1}, {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}};
    // 21846 * 3 = 65538, so the visible triangle uses the indices 65538 to 65540. Cut to 16 bits
    // they would be 2 to 4, corners of triangles outside the viewport.
    QVector<Triangle> triangles(21846, away);
    triangles.append(screen);
    QvStl mesh(nullptr);
    mesh.createBuffers();
    QVERIFY(mesh.loadStl(write("many.stl", stl(triangles))));
    QCOMPARE(mesh.vertexCount(), 65541);
    // Red is the x of the normal, which is 1 for the visible triangle and 0 for the others.
    QCOMPARE(qRed(render(mesh).pixel(16, 16)), 255);
}

void TestQvStl::drawEmptyMesh()
{
    QvStl mesh(nullptr);
    mesh.createBuffers();
    QVERIFY(mesh.loadStl(write("empty.stl", header(0))));
    // The cleared colour, alpha included, shows that nothing was drawn.
    QCOMPARE(render(mesh).pixel(16, 16), qRgba(0, 0, 0, 0));
}

void TestQvStl::withoutContext()
{
    // Without a current context the mesh still reads its bounding box, but
    // creates, fills and draws nothing.
    m_context.doneCurrent();
    QvStl mesh(nullptr);
    mesh.createBuffers();
    const bool loaded = mesh.loadStl(write("tetra.stl", stl(tetrahedron())));
    mesh.loadNormals(write("tetra.buf", QByteArray(144, '\0')));
    mesh.draw();
    // Asked before the context returns, so the answer describes the mesh as it was left without
    // one.
    const bool created = mesh.vertexBuffer().isCreated();
    // The context comes back before the first check, because a failing QVERIFY returns at once and
    // would leave later code without it.
    QVERIFY(m_context.makeCurrent(&m_surface));
    QVERIFY(loaded);
    QVERIFY(!created);
    compareVector(mesh.center(), {1, 1.5f, 2});
}

// Offscreen surfaces and contexts need an application object, which this macro creates.
QTEST_MAIN(TestQvStl)
#include "tst_qvstl.moc"
