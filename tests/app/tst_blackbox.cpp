// Runs the real executable on the test's X display and drives it as the
// screen-saver host and a user would.
#include "hoststandin.h"
#include "settingsfile.h"
#include "xtools.h"

#include <QtTest>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSettings>

#include <cstdlib>
#include <memory>

using TestSupport::waitForWindowsOf;
using TestSupport::xdotool;

namespace {

const QString executable = QStringLiteral(TROPHEX_EXECUTABLE);

} // namespace

// Qt Test runs the private slots as tests, in the order declared. They share the display's pointer
// and clipboard, so each sets up what it depends on. A QProcess kills its program when destroyed,
// so a check that fails midway leaves no saver running.
class TestBlackBox : public QObject
{
    Q_OBJECT

private slots:
    void saverCoversEveryScreenAndEndsOnKey();
    void sCopiesPictureAndKeepsRunning();
    void twelfthMouseMoveEnds();
    void previewFillsHostAndEndsWithIt();
    void previewWithoutHostEnds_data();
    void previewWithoutHostEnds();
    void previewWithoutHandleIsUsageError();
    void settingsAreSavedOnCloseOnly();

private:
    void startSaver(QProcess &saver, QStringList *windows);

    // Outlives the data function, because the rows that use its id run only after that function
    // has returned.
    std::unique_ptr<HostStandIn> m_destroyedHost;
};

// Starts the saver in full-screen mode and hands back one window id per screen.
void TestBlackBox::startSaver(QProcess &saver, QStringList *windows)
{
    saver.start(executable, {QStringLiteral("/s")});
    QVERIFY(saver.waitForStarted());
    *windows = waitForWindowsOf(saver, QGuiApplication::screens().size());
    QCOMPARE(windows->size(), QGuiApplication::screens().size());
    // A window can exist before its program handles input, so the tests get half a second more
    // before they send keys.
    QTest::qWait(500);
}

void TestBlackBox::saverCoversEveryScreenAndEndsOnKey()
{
    QProcess saver;
    QStringList windows;
    startSaver(saver, &windows);

    HostStandIn probe(QRect(40, 30, 1, 1));
    QList<QRect> covered;
    // toUInt() reads base 10, so the window ids have to be decimal text.
    for (const QString &window : windows)
        covered.append(probe.rootGeometry(window.toUInt()));
    // The windows may come in any order, hence contains(). Their number was already compared in
    // startSaver().
    for (const QScreen *screen : QGuiApplication::screens())
        QVERIFY2(covered.contains(screen->geometry()), "a screen without its full-screen view");

    TestSupport::typeKeys(windows.first(), {"q"});
    QVERIFY(saver.waitForFinished(5000));
    // An exit code means something only after a normal exit, so the status is checked first.
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0);
}

void TestBlackBox::sCopiesPictureAndKeepsRunning()
{
    QProcess saver;
    QStringList windows;
    startSaver(saver, &windows);

    // Emptied first, so that a picture left from earlier cannot pass for the saver's.
    QGuiApplication::clipboard()->clear();
    TestSupport::typeKeys(windows.first(), {"s"});
    // waitForFinished() returns false on a timeout, so this gives the saver a full second in which
    // S could wrongly end it.
    QVERIFY(!saver.waitForFinished(1000));
    QImage picture;
    // The assignment inside the condition keeps the picture from the last poll for the size check.
    QTRY_VERIFY_WITH_TIMEOUT(!(picture = QGuiApplication::clipboard()->image()).isNull(), 5000);
    QCOMPARE(picture.size(), QGuiApplication::screens().first()->geometry().size());

    // Shift ends the saver, which shows that it was still taking keys after S.
    TestSupport::typeKeys(windows.first(), {"shift"});
    QVERIFY(saver.waitForFinished(5000));
    QCOMPARE(saver.exitCode(), 0);
}

void TestBlackBox::twelfthMouseMoveEnds()
{
    const QRect screen = QGuiApplication::screens().first()->geometry();
    // Twelve moves of 3 pixels need 36 pixels of room. From the centre the pointer does not stop
    // at an edge, where a move would have no effect. Placing it before the start keeps this jump
    // out of the count.
    xdotool({"mousemove", QString::number(screen.center().x()), QString::number(screen.center().y())});
    QProcess saver;
    QStringList windows;
    startSaver(saver, &windows);
    // A busy saver merges queued moves into one, and a move made while it
    // starts may never reach it: so the test waits, before the first move and
    // after each, until the saver has answered an S (which only copies the
    // picture).
    const auto answered = [&] {
        // Cleared on each call, so that only a fresh answer ends the wait.
        QGuiApplication::clipboard()->clear();
        TestSupport::typeKeys(windows.first(), {"s"});
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::clipboard()->image().isNull(), 10000);
    };
    answered();
    for (int move = 1; move <= 11; ++move) {
        xdotool({"mousemove_relative", "--", "3", "0"});
        answered();
    }
    // After eleven moves the saver must outlast this timeout; the single move that follows must
    // then end it.
    QVERIFY2(!saver.waitForFinished(800), "ended before the twelfth move");
    xdotool({"mousemove_relative", "--", "3", "0"});
    QVERIFY(saver.waitForFinished(5000));
    QCOMPARE(saver.exitCode(), 0);
}

void TestBlackBox::previewFillsHostAndEndsWithIt()
{
    HostStandIn host(QRect(40, 30, 320, 240));
    QProcess preview;
    preview.start(executable, {QStringLiteral("/p"), QString::number(host.id())});
    QVERIFY(preview.waitForStarted());
    // The long limit covers the program's start; once a child window exists, it gets 5 seconds to
    // reach its size.
    QTRY_VERIFY_WITH_TIMEOUT(!host.children().isEmpty(), 15000);
    // The host sits at (40, 30) but the child is expected at (0, 0), so child positions are
    // relative to the host. The comparison also demands exactly one child.
    QTRY_COMPARE_WITH_TIMEOUT(host.children(), QList<QRect>{QRect(0, 0, 320, 240)}, 5000);
    QTest::qWait(500);
    // qWait() runs the event loop, so an early end would have been noticed by now.
    QVERIFY(preview.state() == QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    // Losing its host window is the only cue the preview gets to end.
    host.destroy();
    QVERIFY(preview.waitForFinished(5000));
    // A crash in the driver shows as a late or failed end: say what it printed.
    const QByteArray printed = preview.readAllStandardError();
    QVERIFY2(clock.elapsed() < TestSupport::responseBound(2000), qPrintable(QString::number(clock.elapsed()) + QLatin1Char(' ') + printed.left(600)));
    QCOMPARE(preview.exitStatus(), QProcess::NormalExit);
    QVERIFY2(preview.exitCode() == 0, printed.constData());
}

void TestBlackBox::previewWithoutHostEnds_data()
{
    QTest::addColumn<QString>("handle");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("not a number") << QStringLiteral("host");
    // Kept connected, so the server cannot hand its id to another client.
    m_destroyedHost = std::make_unique<HostStandIn>(QRect(40, 30, 10, 10));
    m_destroyedHost->destroy();
    QTest::newRow("destroyed window") << QString::number(m_destroyedHost->id());
}

void TestBlackBox::previewWithoutHostEnds()
{
    QFETCH(QString, handle);
    QProcess preview;
    QElapsedTimer clock;
    // Started before the process, so the bound includes start-up, unlike in
    // previewFillsHostAndEndsWithIt(), where the clock starts as the host goes.
    clock.start();
    preview.start(executable, {QStringLiteral("/p"), handle});
    QVERIFY(preview.waitForFinished(15000));
    QVERIFY2(clock.elapsed() < TestSupport::responseBound(8000), qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(preview.exitStatus(), QProcess::NormalExit);
    // An unusable handle gives 1; a missing one gives 2, as previewWithoutHandleIsUsageError()
    // checks.
    QCOMPARE(preview.exitCode(), 1);
}

void TestBlackBox::previewWithoutHandleIsUsageError()
{
    QProcess preview;
    preview.start(executable, {QStringLiteral("/p")});
    QVERIFY(preview.waitForFinished(5000));
    QCOMPARE(preview.exitCode(), 2);
    QVERIFY(preview.readAllStandardError().contains("usage"));
}

// The starting file holds Model but no Filter, so a Filter found later must have been written by
// the dialog.
void TestBlackBox::settingsAreSavedOnCloseOnly()
{
    const QString path = TestSupport::settingsPath(executable);
    QFile::remove(path);
    const auto writeOnlyModel = [&] { QVERIFY(TestSupport::writeSettings(path, "[General]\nModel=2\n")); };
    const auto settingsText = [&] { return TestSupport::readSettings(path); };
    writeOnlyModel();

    // A killed settings dialog keeps nothing of its run.
    QProcess dialog;
    dialog.start(executable, QStringList());
    QVERIFY(dialog.waitForStarted());
    QCOMPARE(waitForWindowsOf(dialog).size(), 1);
    // On Unix kill() sends SIGKILL, which the dialog cannot catch, so none of its closing code
    // runs.
    dialog.kill();
    QVERIFY(dialog.waitForFinished(5000));
    // Comparing the raw bytes also catches a rewrite that keeps the same values.
    QCOMPARE(settingsText(), QByteArray("[General]\nModel=2\n"));

    // Closing it writes both choices.
    dialog.start(executable, {QStringLiteral("/c")});
    QVERIFY(dialog.waitForStarted());
    const QStringList windows = waitForWindowsOf(dialog);
    QCOMPARE(windows.size(), 1);
    TestSupport::typeKeys(windows.first(), {"Escape"});
    QVERIFY(dialog.waitForFinished(10000));
    QCOMPARE(dialog.exitCode(), 0);
    // Opened only after the dialog has ended, so it reads the finished file.
    const QSettings saved(path, QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("Model")).toString(), QStringLiteral("2"));
    QCOMPARE(saved.value(QStringLiteral("Filter")).toString(), QStringLiteral("0"));
    // A failed check returns before this line, which is why the test also removes the file at its
    // start.
    QFile::remove(path);
}

// The generated main() creates the application object that the screens and clipboard need. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBlackBox)
#include "tst_blackbox.moc"
