// The award visuals drawn through the scene view, one frame at a time.
#include "shownview.h"
#include "tableview.h"
#include "view/qtlaurel.h"
#include "visuals/awardtable.h"
#include "visuals/qvvisual.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>
#include <QtTest>

#include <GL/gl.h>

namespace {

// Pixels the award covers: the background stays at the cleared black.
QRect drawnRect(const QImage &image)
{
    // Starts null, and uniting it with the first lit pixel yields just that pixel. The mask drops
    // alpha, so an opaque black pixel counts as background. A frame with nothing lit returns the
    // null rectangle, which framing() rejects.
    QRect rect;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0)
                rect |= QRect(x, y, 1, 1);
    return rect;
}

} // namespace

class TestVisuals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void framing_data();
    void framing();
    void whiteColourIgnoresThePreset();
    void failedBuild_data();
    void failedBuild();

private:
    static constexpr int width = 320;
    static constexpr int height = 240;
    QTemporaryDir m_dir;
};

void TestVisuals::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestVisuals::framing_data()
{
    QTest::addColumn<int>("award");
    QTest::addColumn<QString>("className");
    // The position in this list is the award's index, not its place in the table, so the names
    // must stay in index order: 0 is champion, 5 laurel and 6 skull.
    const char *classes[] = {"QvVisualChampion", "QvVisualEmmy", "QvVisualGlobe", "QvVisualGrammy",
                             "QvVisualMtv",      "QvVisualLaurel", "QvVisualSkull", "QvVisualWorld"};
    for (const AwardTable::Award &award : AwardTable::awards)
        QTest::newRow(award.key) << award.index << QString::fromLatin1(classes[award.index]);
}

// At frame time 0 every award stands unspun in the middle of the view, about
// half the view's height tall, with its own texture unit usage.
void TestVisuals::framing()
{
    QFETCH(int, award);
    QFETCH(QString, className);
    QtLaurel view(m_dir.filePath(QStringLiteral("none.ini")));
    // The award is chosen before the view is shown, so the visual is already the right one when
    // the checks below look at it.
    view.setAward(award);
    QVERIFY(TestSupport::showOffscreen(view, QSize(width, height)));
    QCOMPARE(QString::fromLatin1(view.visual()->metaObject()->className()), className);
    QVERIFY(view.visual()->program()->isLinked());
    // Award 6, the skull, is the one whose program has no cube map uniform.
    QCOMPARE(view.visual()->program()->uniformLocation("uCubeMap") >= 0, award != 6);

    // A stand-in texture on unit 1 shows whether the visual bound and released its own.
    view.makeCurrent();
    QOpenGLFunctions *gl = view.context()->functions();
    QOpenGLTexture sentinel(QOpenGLTexture::Target2D);
    sentinel.create();
    sentinel.bind(1);
    // bind(1) leaves unit 1 active. Going back to unit 0 lets the later check tell whether the
    // visual itself switched units.
    gl->glActiveTexture(GL_TEXTURE0);
    view.doneCurrent();

    const QImage image = view.grabFrame(0.0);

    view.makeCurrent();
    GLint activeUnit = 0;
    GLint boundOnUnit1 = 0;
    // The active unit has to be read before the next line changes it for the binding query.
    gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundOnUnit1);
    gl->glActiveTexture(GL_TEXTURE0);
    // The id is taken before destroy(), which clears it. The texture is destroyed while the
    // context is current and ahead of the checks, which may return early.
    const GLuint sentinelId = sentinel.textureId();
    sentinel.destroy();
    view.doneCurrent();
    if (award == 0) {
        QCOMPARE(activeUnit, GLint(GL_TEXTURE0));
        QCOMPARE(GLuint(boundOnUnit1), sentinelId);
    } else {
        QCOMPARE(activeUnit, GLint(GL_TEXTURE1));
        QCOMPARE(boundOnUnit1, 0);
    }

    QCOMPARE(image.size(), QSize(width, height));
    const QRect drawn = drawnRect(image);
    // The one-pixel border must stay black, because an award that touches the edge may have been
    // cut off.
    QVERIFY2(QRect(1, 1, width - 2, height - 2).contains(drawn), "the award leaves the view");
    // At 240 pixels the height must lie strictly between 80 and 180. The centre may be less than
    // 40 pixels off in either direction, from 320 / 8 and 240 / 6.
    QVERIFY2(drawn.height() > height / 3 && drawn.height() < height * 3 / 4, qPrintable(QString::number(drawn.height())));
    QVERIFY2(qAbs(drawn.center().x() - width / 2) < width / 8, qPrintable(QString::number(drawn.center().x())));
    QVERIFY2(qAbs(drawn.center().y() - height / 2) < height / 6, qPrintable(QString::number(drawn.center().y())));
}

// The skull's white colour material stands in for any preset.
void TestVisuals::whiteColourIgnoresThePreset()
{
    TableView plain(m_dir.filePath(QStringLiteral("none.ini")));
    plain.setAward(6);
    QVERIFY(TestSupport::showOffscreen(plain, QSize(width, height)));
    TableView golden(m_dir.filePath(QStringLiteral("none.ini")));
    // Two different sixes meet here: the row's material 6 is the gold preset, while setAward(6)
    // picks the skull. The hook is set before setAward() so that it is in place when the award is
    // chosen.
    golden.changeRow = [](AwardTable::Award &row) { row.material = 6; };
    golden.setAward(6);
    QVERIFY(TestSupport::showOffscreen(golden, QSize(width, height)));
    QCOMPARE(golden.grabFrame(0.0), plain.grabFrame(0.0));

    TableView presetOnly(m_dir.filePath(QStringLiteral("none.ini")));
    // Counter-check: with the white colour switched off, the gold preset must change the picture.
    // Otherwise the equality above could hold just because the changed row never reached the
    // drawing.
    presetOnly.changeRow = [](AwardTable::Award &row) { row.material = 6; row.whiteColour = false; };
    presetOnly.setAward(6);
    QVERIFY(TestSupport::showOffscreen(presetOnly, QSize(width, height)));
    QVERIFY(presetOnly.grabFrame(0.0) != plain.grabFrame(0.0));
}

void TestVisuals::failedBuild_data()
{
    QTest::addColumn<bool>("broken");
    QTest::addColumn<bool>("oldLog");
    QTest::newRow("broken, no earlier log") << true << false;
    QTest::newRow("broken, earlier log truncated") << true << true;
    QTest::newRow("working, earlier log kept") << false << true;
}

void TestVisuals::failedBuild()
{
    QFETCH(bool, broken);
    QFETCH(bool, oldLog);
    // A folder per data row keeps the log of one row from being found by the next.
    const QTemporaryDir dir;
    const QString logName = dir.filePath(QStringLiteral("laurel.log"));
    const QByteArray oldText(4096, 'x');
    if (oldLog) {
        QFile file(logName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldText);
    }
    TableView view(dir.filePath(QStringLiteral("none.ini")));
    // The log folder and shader file are set before setAward() and the first showing, so the build
    // already uses them.
    view.logFolder = dir.path();
    if (broken) {
        view.fragmentShaderFile = dir.filePath(QStringLiteral("broken.glsl"));
        // The file object is local to this block, so it is flushed and closed before the view
        // reads the shader.
        QFile file(view.fragmentShaderFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The undeclared name makes compilation fail, and the error text repeats it, which is what
        // the log is searched for below.
        file.write("void main(void)\r\n{\r\n    gl_FragColor = undeclaredColour;\r\n}\r\n");
    }
    view.setAward(5);
    QVERIFY(TestSupport::showOffscreen(view, QSize(width, height)));
    // Binding links what is left, so only the stages tell a failed build.
    const QList<QOpenGLShader *> stages = view.visual()->program()->shaders();
    // A broken build keeps one stage, as the failed fragment shader is not added; a working one
    // has both.
    QCOMPARE(stages.size(), broken ? 1 : 2);

    QFile log(logName);
    // A successful build must not create a log, so one exists only if the build failed or the file
    // was there before.
    QCOMPARE(log.exists(), broken || oldLog);
    if (log.exists()) {
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        if (broken) {
            QVERIFY2(text.contains("undeclaredColour"), text);
        } else {
            QCOMPARE(text, oldText);
        }
    }
    // Frames go on with whatever the program could still do.
    QCOMPARE(view.grabFrame(0.0).size(), QSize(width, height));
}

int main(int argc, char *argv[])
{
    // Views are created inside the tests, so the application object has to exist before qExec()
    // runs them.
    QApplication app(argc, argv);
    TestVisuals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_visuals.moc"
