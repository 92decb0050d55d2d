// Runs the saver on its own X server with two Xinerama screens of different
// sizes: one full-screen view per screen, and a key on either ends both.
#include <QtTest>

#include <QProcess>
#include <QRect>
#include <QRegularExpression>

namespace {

const QString executable = QStringLiteral(TROPHEX_EXECUTABLE);
// Xvfb places every Xinerama screen at the desktop's origin.
const QRect screens[] = {QRect(0, 0, 800, 600), QRect(0, 0, 640, 480)};

} // namespace

// One X server serves every data row: initTestCase starts it and fills m_environment, and each row
// then launches its own saver. Both the saver and the helper programs run with that environment,
// so they meet on the same private display.
class TestTwoScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void oneViewPerScreen_data();
    void oneViewPerScreen();

private:
    QString tool(const QString &program, const QStringList &arguments);
    QStringList waitForWindows(qint64 pid, int count);
    QRect geometry(const QString &window);

    QProcess m_server;
    QProcessEnvironment m_environment;
};

// Runs a helper program to its end and returns its trimmed output. The exit code is not looked at,
// so a program that cannot start yields an empty string, which callers see as no windows or a zero
// rectangle.
QString TestTwoScreens::tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Polls until the process shows at least count visible windows. On timeout it returns the last,
// possibly shorter, list, so the caller has to check the size itself. Each round also waits for
// xdotool, up to five seconds, so the limit can be overrun by one such call.
QStringList TestTwoScreens::waitForWindows(qint64 pid, int count)
{
    QElapsedTimer clock;
    clock.start();
    QStringList windows;
    while (clock.elapsed() < 90000) {
        windows = tool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)})
                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (windows.size() >= count)
            break;
        QTest::qWait(100);
    }
    return windows;
}

QRect TestTwoScreens::geometry(const QString &window)
{
    // xwininfo gives the absolute position on the whole Xinerama desktop.
    const QString info = tool(QStringLiteral("xwininfo"), {"-id", window});
    // A field that is not found captures an empty string, which toInt turns into 0. Without any
    // output the result is therefore a 0x0 rectangle, which matches neither screen.
    const auto field = [&info](const char *name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
        return pattern.match(info).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

void TestTwoScreens::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed: the two-screen test needs its own X server");
    // -displayfd picks a free display number and writes it to our stdout.
    // Without RANDR, Qt takes its screens from Xinerama; with it, Xvfb
    // reports a single output for both screens. -noreset keeps the server
    // accepting clients while it would otherwise reset after each saver.
    m_server.start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-noreset", "+xinerama", "-extension", "RANDR", "-nolisten", "tcp", "-screen", "0",
                    "800x600x24", "-screen", "1", "640x480x24"});
    QVERIFY(m_server.waitForStarted());
    // Waiting for a whole line keeps a display number from being read half-written.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine(), 20000);
    const QString display = QString::fromLatin1(m_server.readLine()).trimmed();
    QVERIFY(!display.isEmpty());
    m_environment = QProcessEnvironment::systemEnvironment();
    // A server that reports 99 becomes ":99".
    m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    m_environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    // Either variable, if inherited, could steer the saver's Qt away from the X server named in
    // DISPLAY.
    m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
}

void TestTwoScreens::cleanupTestCase()
{
    // Nothing is running when initTestCase skipped or the server failed to start.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
}

void TestTwoScreens::oneViewPerScreen_data()
{
    // The value is an index into screens and picks the view that gets the key.
    QTest::addColumn<int>("keyScreen");
    QTest::newRow("key on the first screen") << 0;
    QTest::newRow("key on the second screen") << 1;
}

void TestTwoScreens::oneViewPerScreen()
{
    QFETCH(int, keyScreen);
    QProcess saver;
    saver.setProcessEnvironment(m_environment);
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(executable, {QStringLiteral("/s")});
    QVERIFY(saver.waitForStarted());
    const QStringList windows = waitForWindows(saver.processId(), 2);
    // Exactly two: waitForWindows also accepts more, and the failure message below indexes
    // found[0] and found[1].
    QCOMPARE(windows.size(), 2);

    QList<QRect> found;
    QString target;
    for (const QString &window : windows) {
        const QRect rect = geometry(window);
        found << rect;
        // Both screens share an origin, so only the size tells the windows apart: with keyScreen 1
        // the 640x480 window becomes the target, in whatever order xdotool listed them. If none
        // matches, target stays empty, but the next check ends the test before it is used.
        if (rect == screens[keyScreen])
            target = window;
    }
    QVERIFY2(found.contains(screens[0]) && found.contains(screens[1]),
             qPrintable(QStringLiteral("%1,%2 %3x%4 and %5,%6 %7x%8")
                            .arg(found[0].x()).arg(found[0].y()).arg(found[0].width()).arg(found[0].height())
                            .arg(found[1].x()).arg(found[1].y()).arg(found[1].width()).arg(found[1].height())));

    QVERIFY2(saver.state() == QProcess::Running, "the saver ended before any input");
    // Only one window gets the key, yet the whole process has to exit, which takes the other view
    // with it.
    tool(QStringLiteral("xdotool"), {"key", "--window", target, "q"});
    QVERIFY(saver.waitForFinished(10000));
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestTwoScreens)
#include "tst_twoscreens.moc"
