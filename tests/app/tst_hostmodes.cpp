// Runs the real executable the way Linux screen-saver hosts do: with their
// options, inside a window of another program, stopped and ended by signals.
#include "xtools.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

using TestSupport::runTool;
using TestSupport::xdotool;

namespace {

// TROPHEX_EXECUTABLE has to come from the build as a string literal, because QStringLiteral
// accepts nothing else.
const QString executable = QStringLiteral(TROPHEX_EXECUTABLE);

// Trophex's child windows of a window, as "WxH+X+Y" relative to it.
QStringList childGeometries(const QString &window)
{
    // A matching xwininfo line ends like `320x240+0+0  +20+20`: first the geometry relative to the
    // parent, then the absolute position. The pattern captures the first and uses the plus sign of
    // the second as its anchor. A negative offset, printed as `+-5`, matches too.
    QStringList geometries;
    const QRegularExpression child(
        QStringLiteral("^\\s+0x[0-9a-f]+ \"Trophex\".*\\s(\\d+x\\d+\\+-?\\d+\\+-?\\d+)\\s+\\+"));
    for (const QString &line : runTool(QStringLiteral("xwininfo"), {"-children", "-id", window}).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = child.match(line);
        if (match.hasMatch())
            geometries.append(match.captured(1));
    }
    // The list is empty when no child matches, so comparing it with a one-element list also checks
    // that there is exactly one child.
    return geometries;
}

// Lit pixels in a window's picture: the trophy, not the black around it.
int litPixels(const QString &window)
{
    // RGB32 stores each pixel as one QRgb, which the cast below relies on. A null picture has
    // height 0, so the count is then 0 and a polling caller simply tries again.
    const QImage image = TestSupport::windowPicture(window).convertToFormat(QImage::Format_RGB32);
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The brightest channel decides, so a pure blue of (0, 0, 61) counts as lit while a grey
        // of (60, 60, 60) does not.
        for (int x = 0; x < image.width(); ++x)
            lit += qMax(qRed(line[x]), qMax(qGreen(line[x]), qBlue(line[x]))) > 60;
    }
    return lit;
}

// A foreign program's window to draw in, as a host would lend one.
class ForeignHost
{
public:
    ForeignHost()
    {
        m_process.start(QStringLiteral("xclock"), {"-geometry", "320x240+20+20", "-update", "1"});
        m_process.waitForStarted();
        QElapsedTimer clock;
        clock.start();
        // A started process has no window yet, so the search is repeated every 100 ms for up to 10
        // seconds. If none turns up, id() stays empty.
        while (m_window.isEmpty() && clock.elapsed() < 10000) {
            // xdotool prints one id per line and the first is taken. Empty output leaves m_window
            // empty, which keeps the loop going.
            m_window = xdotool({"search", "--onlyvisible", "--pid",
                                                       QString::number(m_process.processId())})
                           .section(QLatin1Char('\n'), 0, 0);
            QTest::qWait(100);
        }
    }
    // Killing and then waiting means the QProcess member is not destroyed while xclock still runs.
    // After end() there is normally nothing left to kill.
    ~ForeignHost()
    {
        m_process.kill();
        m_process.waitForFinished(2000);
    }

    QString id() const { return m_window; }
    // xdotool gives ids in decimal, while hosts may pass them in hex: 27262979 becomes 0x1a00003.
    QString hexId() const { return QStringLiteral("0x") + QString::number(m_window.toULongLong(), 16); }
    void resize(int width, int height)
    {
        xdotool({"windowsize", m_window, QString::number(width), QString::number(height)});
    }
    // Ending xclock takes its window away, which is how an embedded program sees its host go.
    void end()
    {
        m_process.terminate();
        m_process.waitForFinished(2000);
    }

private:
    QProcess m_process;
    QString m_window;
};

} // namespace

// Qt Test runs the private slots in order and feeds each test the rows of its _data slot.
// startEmbedded is kept out of the slots so that it isn't run as a test itself.
class TestHostModes : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void embeddedFollowsHost_data();
    void embeddedFollowsHost();
    void inputNeverEndsEmbedded();
    void endsOnSignals_data();
    void endsOnSignals();
    void rootWithoutHostWindowCoversScreen();

private:
    // Starts the program in the host's window and returns once it has drawn there. An empty
    // variable leaves XSCREENSAVER_WINDOW unset.
    void startEmbedded(QProcess &trophex, const ForeignHost &host, const QStringList &arguments,
                       const QString &variable = QString());
};

void TestHostModes::answersWithoutDisplay_data()
{
    // The exit code decides which text column counts: rows with 0 are checked against stdoutHas,
    // rows with 2 against stderrHas. The other column is left empty.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--award <name|index>" << QString();
    QTest::newRow("-help names the settings file") << QStringList{"-help"} << 0 << "Trophex.ini" << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Trophex 1." << QString();
    QTest::newRow("unknown award") << QStringList{"--root", "--award", "oscar"} << 2 << QString() << "unknown award 'oscar'";
    QTest::newRow("unknown filter") << QStringList{"--filter", "9"} << 2 << QString() << "unknown filter '9'";
    QTest::newRow("bad id") << QStringList{"--window-id", "host"} << 2 << QString() << "'host' is not a window id";
    QTest::newRow("missing value") << QStringList{"--award"} << 2 << QString() << "'--award' needs a value";
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << 2 << QString() << "unknown option '--fullscreen'";
}

void TestHostModes::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    QProcess trophex;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No X window can be opened without DISPLAY, so these answers have to come before the program
    // needs a screen. This includes the row that combines --root with a bad award.
    environment.remove(QStringLiteral("DISPLAY"));
    trophex.setProcessEnvironment(environment);
    trophex.start(executable, arguments);
    QVERIFY(trophex.waitForFinished(10000));
    // An exit code means something only after a normal exit, so the status is compared first.
    QCOMPARE(trophex.exitStatus(), QProcess::NormalExit);
    QCOMPARE(trophex.exitCode(), exitCode);
    const QString out = QString::fromLocal8Bit(trophex.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(trophex.readAllStandardError());
    if (exitCode == 0) {
        QVERIFY2(out.contains(stdoutHas), qPrintable(out));
        QVERIFY2(err.isEmpty(), qPrintable(err));
    } else {
        // One line saying what is wrong, then the usage.
        QVERIFY2(err.section(QLatin1Char('\n'), 0, 0).contains(stderrHas), qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("Usage:")), qPrintable(err));
        // Errors go to stderr alone, so a caller reading stdout doesn't mistake the usage text for
        // an answer.
        QVERIFY(out.isEmpty());
    }
}

void TestHostModes::startEmbedded(QProcess &trophex, const ForeignHost &host, const QStringList &arguments,
                                  const QString &variable)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable is removed first because the test may have inherited one from its own session,
    // which would point the program at another window.
    environment.remove(QStringLiteral("XSCREENSAVER_WINDOW"));
    if (!variable.isEmpty())
        environment.insert(QStringLiteral("XSCREENSAVER_WINDOW"), variable);
    trophex.setProcessEnvironment(environment);
    trophex.start(executable, arguments);
    QVERIFY(trophex.waitForStarted());
    // This is the size xclock was started with, at offset 0,0: the child must fill the host's
    // window exactly.
    QTRY_COMPARE_WITH_TIMEOUT(childGeometries(host.id()), QStringList{"320x240+0+0"}, 15000);
    // The child window can exist before anything is drawn in it, so the picture is polled as well.
    // More than 500 of the 320 x 240 = 76800 pixels must be lit.
    QTRY_VERIFY_WITH_TIMEOUT(litPixels(host.id()) > 500, 15000);
}

void TestHostModes::embeddedFollowsHost_data()
{
    // The value picks the branch in embeddedFollowsHost, so a new row needs a branch there; an
    // unknown value falls into the last one.
    QTest::addColumn<QString>("how");
    QTest::newRow("--window-id hex") << "hex";
    QTest::newRow("-window-id decimal") << "decimal";
    QTest::newRow("--root with XSCREENSAVER_WINDOW hex") << "variable hex";
    QTest::newRow("-root with XSCREENSAVER_WINDOW decimal") << "variable decimal";
}

void TestHostModes::embeddedFollowsHost()
{
    QFETCH(QString, how);
    ForeignHost host;
    QVERIFY(!host.id().isEmpty());
    QProcess trophex;
    // The four ways differ in where the id comes from, in its number base and in single or double
    // dashes. Award 6 and "skull" are the same award, given by index and by name.
    if (how == QLatin1String("hex"))
        startEmbedded(trophex, host, {"--window-id", host.hexId(), "--award", "skull"});
    else if (how == QLatin1String("decimal"))
        startEmbedded(trophex, host, {"-window-id", host.id(), "-award", "6"});
    else if (how == QLatin1String("variable hex"))
        startEmbedded(trophex, host, {"--root", "--award", "skull"}, host.hexId());
    else
        startEmbedded(trophex, host, {"-root", "-award", "skull"}, host.id());

    // From 320x240 the window first grows and then shrinks in both directions, so a child that can
    // follow only one way is caught.
    for (const QSize size : {QSize(500, 400), QSize(200, 150)}) {
        QElapsedTimer clock;
        clock.start();
        host.resize(size.width(), size.height());
        const QString expected = QStringLiteral("%1x%2+0+0").arg(size.width()).arg(size.height());
        QTRY_COMPARE_WITH_TIMEOUT(childGeometries(host.id()), QStringList{expected}, 5000);
        // The wait above allows 5 seconds for the size to arrive at all; this stricter limit
        // judges how quickly it did. The clock started before the resize, so the time of the
        // xdotool and xwininfo calls counts too.
        QVERIFY2(clock.elapsed() < TestSupport::responseBound(1500), qPrintable(QString::number(clock.elapsed())));
    }

    QElapsedTimer clock;
    clock.start();
    // Nothing signals the program here. It has to notice by itself that its host's window is gone
    // and then exit normally with 0.
    host.end();
    QVERIFY(trophex.waitForFinished(5000));
    QVERIFY2(clock.elapsed() < TestSupport::responseBound(1500), qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(trophex.exitStatus(), QProcess::NormalExit);
    QCOMPARE(trophex.exitCode(), 0);
}

void TestHostModes::inputNeverEndsEmbedded()
{
    ForeignHost host;
    QProcess trophex;
    startEmbedded(trophex, host, {"--window-id", host.id()});
    // Keys go to the program's own window if xdotool finds one, otherwise to the host's window.
    const QString child = xdotool({"search", "--onlyvisible", "--pid",
                                                          QString::number(trophex.processId())});
    // The pointer starts at 10,10 in the host and moves 20 times by 4,3, ending near 90,70. That
    // is still inside the 320x240 window, so the click lands there too.
    xdotool({"mousemove", "--window", host.id(), "10", "10"});
    for (int move = 0; move < 20; ++move)
        xdotool({"mousemove_relative", "--", "4", "3"});
    xdotool({"click", "1"});
    TestSupport::typeKeys(child.isEmpty() ? host.id() : child, {"q", "Escape"});
    // waitForFinished returns false on timeout, so the check passes when the program is still
    // running after 1.5 seconds.
    QVERIFY2(!trophex.waitForFinished(1500), "input ended a view that only its host may end");
    trophex.terminate();
    QVERIFY(trophex.waitForFinished(5000));
    QCOMPARE(trophex.exitCode(), 0);
}

void TestHostModes::endsOnSignals_data()
{
    QTest::addColumn<bool>("pauseFirst");
    QTest::newRow("SIGTERM while drawing") << false;
    QTest::newRow("SIGSTOP, SIGCONT, then SIGTERM") << true;
}

void TestHostModes::endsOnSignals()
{
    QFETCH(bool, pauseFirst);
    ForeignHost host;
    QProcess trophex;
    startEmbedded(trophex, host, {"--window-id", host.hexId()});
    // Output from the start is dropped here, so the last check of the test covers what is printed
    // from now on.
    trophex.readAllStandardError();
    const pid_t pid = pid_t(trophex.processId());
    if (pauseFirst) {
        // As mate-screensaver does while its unlock dialog shows.
        ::kill(pid, SIGSTOP);
        QTest::qWait(1500);
        // A stopped process has not exited, so QProcess still reports it as running.
        QVERIFY(trophex.state() == QProcess::Running);
        ::kill(pid, SIGCONT);
        // A second to run on after SIGCONT, in case the gap in time upsets the program; after that
        // it must still show a lit picture.
        QTest::qWait(1000);
        QVERIFY(trophex.state() == QProcess::Running);
        QTRY_VERIFY_WITH_TIMEOUT(litPixels(host.id()) > 500, 10000);
    }
    // The clock starts after the pause, so only the reaction to SIGTERM is timed.
    QElapsedTimer clock;
    clock.start();
    ::kill(pid, SIGTERM);
    QVERIFY(trophex.waitForFinished(5000));
    QVERIFY2(clock.elapsed() < TestSupport::responseBound(1500), qPrintable(QString::number(clock.elapsed())));
    // Left to its default action, SIGTERM would kill the process and QProcess would report a
    // crash. NormalExit shows that the program handled the signal and returned by itself.
    QCOMPARE(trophex.exitStatus(), QProcess::NormalExit);
    QCOMPARE(trophex.exitCode(), 0);
    QCOMPARE(trophex.readAllStandardError(), QByteArray());
}

void TestHostModes::rootWithoutHostWindowCoversScreen()
{
    // This window is on screen before the program starts and serves as the mark for the stacking
    // check below.
    ForeignHost earlier;
    QProcess trophex;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XSCREENSAVER_WINDOW"));
    trophex.setProcessEnvironment(environment);
    trophex.start(executable, {"--root", "--award", "world"});
    QVERIFY(trophex.waitForStarted());
    QString view;
    // The assignment inside the condition runs again on every poll, so view holds the id from the
    // search that succeeded.
    QTRY_VERIFY_WITH_TIMEOUT(!(view = xdotool({"search", "--onlyvisible", "--pid",
                                                                    QString::number(trophex.processId())}))
                                  .isEmpty(),
                             15000);
    QTRY_VERIFY_WITH_TIMEOUT(litPixels(view) > 500, 15000);

    // xwininfo lists the root's children from the top of the stack down.
    const QString rootTree = runTool(QStringLiteral("xwininfo"), {"-root", "-children"});
    // xwininfo lists ids in hex and xdotool gave decimal, so both ids are converted before the
    // search.
    const QString viewId = QStringLiteral("0x") + QString::number(view.toULongLong(), 16);
    const QString earlierId = QStringLiteral("0x") + QString::number(earlier.id().toULongLong(), 16);
    // White space on both sides makes the whole id match: 0x1a00003 is not found inside
    // 0x1a000031.
    const int viewLine = rootTree.indexOf(QRegularExpression(QStringLiteral("\\s%1\\s").arg(viewId)));
    const int earlierLine = rootTree.indexOf(QRegularExpression(QStringLiteral("\\s%1\\s").arg(earlierId)));
    // A later place in the list means lower in the stack, so the view must lie below the window
    // that was there first. indexOf gives -1 for a missing id, and the two comparisons together
    // rule that out for both.
    QVERIFY2(viewLine > earlierLine && earlierLine > 0, qPrintable(rootTree));
    // Output such as `1920 1080` becomes `1920x1080`, and with `+0+0` added it must appear in the
    // view's own line of the list.
    const QString screen = xdotool({"getdisplaygeometry"}).replace(QLatin1Char(' '), QLatin1Char('x'));
    QVERIFY2(rootTree.mid(viewLine).section(QLatin1Char('\n'), 0, 0).contains(screen + QStringLiteral("+0+0")),
             qPrintable(rootTree));

    trophex.terminate();
    QVERIFY(trophex.waitForFinished(5000));
    QCOMPARE(trophex.exitCode(), 0);
}

QTEST_MAIN(TestHostModes)
#include "tst_hostmodes.moc"
