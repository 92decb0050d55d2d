#include "view/qtlaurel.h"
#include "visuals/qvvisual.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <GL/gl.h>

namespace {

QString settingsPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Trophex.ini");
}

void removeSettings()
{
    QFile::remove(settingsPath());
    QDir(settingsPath()).removeRecursively();
}

void writeSettings(const QByteArray &text)
{
    removeSettings();
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QvVisual *visualOf(const QtLaurel &view)
{
    return view.findChild<QvVisual *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class TestQtLaurel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { removeSettings(); }

    void loadsSettings_data();
    void loadsSettings();
    void outOfRangeAwardIsSavedBack_data();
    void outOfRangeAwardIsSavedBack();
    void unusableSettingsPathIsIgnored();

    void projectionFollowsAspect();
    void sizeHintsFollowDpi_data();
    void sizeHintsFollowDpi();
    void sizeHints();

    void awardChangesRebuildTheVisual();
    void frameClockRuns();
    void framesStartFromAClearPicture();
    void resizeDrawsOnlyOnce();
};

void TestQtLaurel::loadsSettings_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("award");
    QTest::newRow("no file") << false << QByteArray() << 0 << 5;
    QTest::newRow("only Filter") << true << QByteArray("[General]\nFilter=3\n") << 3 << 0;
    QTest::newRow("only Model") << true << QByteArray("[General]\nModel=2\n") << 0 << 2;
    QTest::newRow("both") << true << QByteArray("[General]\nFilter=4\nModel=7\n") << 4 << 7;
    QTest::newRow("not integers") << true << QByteArray("[General]\nFilter=fire\nModel=2.5\n") << 0 << 0;
    QTest::newRow("empty file") << true << QByteArray() << 0 << 0;
}

void TestQtLaurel::loadsSettings()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(int, filter);
    QFETCH(int, award);
    if (present)
        writeSettings(file);
    else
        removeSettings();

    const QtLaurel view;
    QCOMPARE(view.filter(), filter);
    QCOMPARE(view.award(), award);
    QCOMPARE(view.frameTime(), 0.0);
    // Reading never creates the file.
    QCOMPARE(QFile::exists(settingsPath()), present);
}

void TestQtLaurel::outOfRangeAwardIsSavedBack_data()
{
    QTest::addColumn<int>("award");
    QTest::newRow("9") << 9;
    QTest::newRow("-1") << -1;
}

void TestQtLaurel::outOfRangeAwardIsSavedBack()
{
    QFETCH(int, award);
    writeSettings("[General]\nFilter=6\nModel=" + QByteArray::number(award) + "\n");
    {
        QtLaurel view;
        QCOMPARE(view.award(), award);
        view.saveSettings();
    }
    const QSettings saved(settingsPath(), QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("Model")).toInt(), award);
    QCOMPARE(saved.value(QStringLiteral("Filter")).toInt(), 6);
}

void TestQtLaurel::unusableSettingsPathIsIgnored()
{
    // A directory where the file should be: it "exists" but reads as empty,
    // and saving must neither crash nor replace it.
    removeSettings();
    QVERIFY(QDir().mkpath(settingsPath()));
    QtLaurel view;
    QCOMPARE(view.filter(), 0);
    QCOMPARE(view.award(), 0);
    view.setFilter(2);
    view.saveSettings();
    QVERIFY(QFileInfo(settingsPath()).isDir());
}

void TestQtLaurel::projectionFollowsAspect()
{
    removeSettings();
    QtLaurel view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.isValid());
    QTRY_VERIFY(view.frameTime() > 0.0);

    view.makeCurrent();
    GLdouble projection[16];
    GLdouble modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    view.doneCurrent();

    // glFrustum(-0.1, 0.1, -t, t, 0.1, 1e6) with t = 0.1 * 200 / 300.
    const double t = 0.1 * 200 / 300;
    QCOMPARE(projection[0], 1.0);
    QVERIFY(qAbs(projection[5] - 0.1 / t) < 1e-6);
    QVERIFY(qAbs(projection[10] - (-(1e6 + 0.1) / (1e6 - 0.1))) < 1e-6);
    QCOMPARE(projection[11], -1.0);
    QVERIFY(qAbs(projection[14] - (-2 * 1e6 * 0.1 / (1e6 - 0.1))) < 1e-5);
    QCOMPARE(modelView[14], -10.0);
    QCOMPARE(modelView[0], 1.0);
}

void TestQtLaurel::sizeHintsFollowDpi_data()
{
    QTest::addColumn<QString>("dpi");
    QTest::newRow("96 dpi") << QStringLiteral("96");
    QTest::newRow("120 dpi") << QStringLiteral("120");
}

// The logical DPI is fixed per process, so each DPI runs sizeHints() in a
// child process of this test with the DPI forced.
void TestQtLaurel::sizeHintsFollowDpi()
{
    QFETCH(QString, dpi);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_FONT_DPI"), dpi);
    environment.insert(QStringLiteral("TROPHEX_EXPECT_DPI"), dpi);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("sizeHints")});
    QVERIFY(child.waitForFinished(30000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
}

void TestQtLaurel::sizeHints()
{
    const QByteArray dpi = qgetenv("TROPHEX_EXPECT_DPI");
    if (dpi.isEmpty())
        QSKIP("runs as a child of sizeHintsFollowDpi");
    const QtLaurel view;
    QCOMPARE(view.logicalDpiX(), dpi.toInt());
    const QSize expected = dpi == "96" ? QSize(144, 96) : QSize(180, 120);
    QCOMPARE(view.minimumSizeHint(), expected);
    QCOMPARE(view.sizeHint(), expected * 2);
}

void TestQtLaurel::awardChangesRebuildTheVisual()
{
    writeSettings("[General]\nModel=9\n");
    QtLaurel view;
    // Before GL initialisation there is nothing to build a visual in.
    view.setAward(9);
    QVERIFY(!visualOf(view));

    view.resize(160, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(visualOf(view));
    QCOMPARE(visualOf(view)->metaObject()->className(), "QvVisualWorld");

    QPointer<QvVisual> first = visualOf(view);
    view.setFilter(3);
    QCOMPARE(visualOf(view), first.data());

    view.setAward(5);
    QVERIFY(first.isNull());
    QPointer<QvVisual> second = visualOf(view);
    QCOMPARE(second->metaObject()->className(), "QvVisualLaurel");
    view.setAward(5);
    QVERIFY2(second.isNull(), "the same award is rebuilt too");
    QCOMPARE(view.findChildren<QvVisual *>().size(), 1);
    QCOMPARE(view.award(), 5);
}

void TestQtLaurel::frameClockRuns()
{
    removeSettings();
    QtLaurel view;
    view.resize(160, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.frameTime() > 0.0);
    const double first = view.frameTime();
    QTRY_VERIFY(view.frameTime() > first);
}

// Pixels the award covers: the background stays at the cleared black.
static int coverage(const QImage &picture)
{
    int covered = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            covered += qGray(picture.pixel(x, y)) > 8;
    return covered;
}

void TestQtLaurel::framesStartFromAClearPicture()
{
    writeSettings("[General]\nModel=0\n");
    QtLaurel view;
    view.resize(320, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int cup = coverage(view.grabFramebuffer());
    QVERIFY(cup > 0);

    // The thin laurel wreath after the wide cup: neither the cup's colours
    // nor its depths may survive into the new frame.
    view.setAward(5);
    const int laurel = coverage(view.grabFramebuffer());
    QVERIFY(laurel > 0);
    QVERIFY2(laurel < cup / 2, qPrintable(QStringLiteral("%1 after %2").arg(laurel).arg(cup)));
}

void TestQtLaurel::resizeDrawsOnlyOnce()
{
    // A child view gets its resize event at once. QOpenGLWidget renders inside
    // it, but only the repaint that follows reaches the screen, so the award
    // is drawn by that repaint alone: the frame time stays until then.
    removeSettings();
    QWidget window;
    window.resize(400, 300);
    QtLaurel view(&window);
    view.resize(160, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(view.frameTime() > 0.0);
    const double before = view.frameTime();
    QThread::msleep(30);
    view.resize(320, 240);
    QCOMPARE(view.frameTime(), before);
    QTRY_VERIFY(view.frameTime() > before);
    QVERIFY(coverage(view.grabFramebuffer()) > 0);
}

QTEST_MAIN(TestQtLaurel)
#include "tst_qtlaurel.moc"
