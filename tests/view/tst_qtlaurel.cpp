#include "settingsfile.h"
#include "shownview.h"
#include "view/qtlaurel.h"
#include "visuals/qvvisual.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <GL/gl.h>

namespace {

// Each view of these tests keeps its settings in a scratch folder.
const QTemporaryDir scratch;

QString settingsPath()
{
    return scratch.filePath(QStringLiteral("Trophex.ini"));
}

void removeSettings()
{
    QFile::remove(settingsPath());
    QDir(settingsPath()).removeRecursively();
}

void writeSettings(const QByteArray &text)
{
    removeSettings();
    QVERIFY(TestSupport::writeSettings(settingsPath(), text));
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
    void grabFrameDrawsAtTheGivenTime();
    void newContextRebuildsAndReleasesInIt();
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

    const QtLaurel view(settingsPath());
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
        QtLaurel view(settingsPath());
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
    QtLaurel view(settingsPath());
    QCOMPARE(view.filter(), 0);
    QCOMPARE(view.award(), 0);
    view.setFilter(2);
    view.saveSettings();
    QVERIFY(QFileInfo(settingsPath()).isDir());
}

void TestQtLaurel::projectionFollowsAspect()
{
    removeSettings();
    QtLaurel view(settingsPath());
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
    const QtLaurel view(settingsPath());
    QCOMPARE(view.logicalDpiX(), dpi.toInt());
    const QSize expected = dpi == "96" ? QSize(144, 96) : QSize(180, 120);
    QCOMPARE(view.minimumSizeHint(), expected);
    QCOMPARE(view.sizeHint(), expected * 2);
}

void TestQtLaurel::awardChangesRebuildTheVisual()
{
    writeSettings("[General]\nModel=9\n");
    QtLaurel view(settingsPath());
    // Before GL initialisation there is nothing to build a visual in.
    view.setAward(9);
    QVERIFY(!view.visual());

    view.resize(160, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.visual());
    QCOMPARE(view.visual()->metaObject()->className(), "QvVisualWorld");

    QPointer<QvVisual> first = view.visual();
    view.setFilter(3);
    QCOMPARE(view.visual(), first.data());

    view.setAward(5);
    QVERIFY(first.isNull());
    QPointer<QvVisual> second = view.visual();
    QCOMPARE(second->metaObject()->className(), "QvVisualLaurel");
    view.setAward(5);
    QVERIFY2(second.isNull(), "the same award is rebuilt too");
    QCOMPARE(view.award(), 5);
}

void TestQtLaurel::frameClockRuns()
{
    removeSettings();
    QtLaurel view(settingsPath());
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
    QtLaurel view(settingsPath());
    view.resize(320, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int cup = coverage(view.grabFrame(0.0));
    QVERIFY(cup > 0);

    // The laurel after the cup covers exactly what it covers in a view that
    // never drew the cup: neither the cup's colours nor its depths survive.
    view.setAward(5);
    const int laurel = coverage(view.grabFrame(0.0));
    writeSettings("[General]\nModel=5\n");
    QtLaurel fresh(settingsPath());
    fresh.resize(320, 240);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    const int alone = coverage(fresh.grabFrame(0.0));
    QVERIFY(alone > 0 && alone != cup);
    QCOMPARE(laurel, alone);
}

void TestQtLaurel::resizeDrawsOnlyOnce()
{
    // A child view gets its resize event at once. QOpenGLWidget renders inside
    // it, but only the repaint that follows reaches the screen, so the award
    // is drawn by that repaint alone: the frame time stays until then.
    removeSettings();
    QWidget window;
    window.resize(400, 300);
    QtLaurel view(settingsPath(), &window);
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

void TestQtLaurel::grabFrameDrawsAtTheGivenTime()
{
    writeSettings("[General]\nModel=6\n");
    QtLaurel view(settingsPath());
    QVERIFY(TestSupport::showOffscreen(view, QSize(160, 120)));
    // The skull turns 10 degrees a second: the same time gives the same
    // picture whatever the clock says, another time another pose.
    const QImage atOneSecond = view.grabFrame(1000.0);
    QCOMPARE(view.frameTime(), 1000.0);
    QThread::msleep(50);
    QCOMPARE(view.grabFrame(1000.0), atOneSecond);
    QVERIFY(view.grabFrame(4000.0) != atOneSecond);
    QCOMPARE(view.frameTime(), 4000.0);
}

namespace {

// Warnings of Qt's GL classes, such as a texture or buffer released without
// its context current.
QStringList g_glWarnings;
void collectGlWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QOpenGL")))
        g_glWarnings << message;
}

struct WarningCollector
{
    WarningCollector() : previous(qInstallMessageHandler(collectGlWarnings)) { g_glWarnings.clear(); }
    ~WarningCollector() { qInstallMessageHandler(previous); }
    const QtMessageHandler previous;
};

} // namespace

namespace {

// Notes which timers drive the view's frames.
class TimerCountingView : public QtLaurel
{
public:
    using QtLaurel::QtLaurel;
    QSet<int> timers;

protected:
    void timerEvent(QTimerEvent *event) override
    {
        timers.insert(event->timerId());
        QtLaurel::timerEvent(event);
    }
};

} // namespace

void TestQtLaurel::newContextRebuildsAndReleasesInIt()
{
    // Moving the view to another window gives it a new context: the old
    // one's objects go while it is current, and the view builds anew.
    writeSettings("[General]\nModel=2\n");
    {
        const WarningCollector collector;
        // The second window outlives the view it adopts.
        QWidget second;
        QWidget first;
        first.setAttribute(Qt::WA_DontShowOnScreen);
        TimerCountingView view(settingsPath(), &first);
        view.resize(160, 120);
        first.resize(160, 120);
        first.show();
        const QImage before = view.grabFrame(500.0);
        QVERIFY(view.visual());
        const QPointer<QvVisual> oldVisual = view.visual();

        second.setAttribute(Qt::WA_DontShowOnScreen);
        second.resize(160, 120);
        view.setParent(&second);
        second.show();
        view.show();
        const QImage after = view.grabFrame(500.0);
        QVERIFY(oldVisual.isNull());
        QVERIFY(view.visual());
        // QOpenGLWidget gives a second context no multisampling, so only the
        // edges may differ.
        const int covered = coverage(before);
        QVERIFY2(qAbs(coverage(after) - covered) < covered / 10,
                 qPrintable(QStringLiteral("%1 after %2").arg(coverage(after)).arg(covered)));
        // The new context does not add a second frame timer.
        view.timers.clear();
        QTest::qWait(300);
        QCOMPARE(view.timers.size(), 1);
    }
    QVERIFY2(g_glWarnings.isEmpty(), qPrintable(g_glWarnings.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestQtLaurel)
#include "tst_qtlaurel.moc"
