#ifndef XTOOLS_H
#define XTOOLS_H

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The X tools black-box tests drive the real executable with, as a host or
// a user would.
namespace TestSupport {

// Runs a tool to its end and returns what it printed.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

inline QString xdotool(const QStringList &arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

// A bound on how soon the program answers (a host's resize, a host's end).
// Slower builds, as under the sanitizers, stretch it by TROPHEX_TIME_SCALE.
inline qint64 responseBound(qint64 ms)
{
    return ms * qMax(1, qEnvironmentVariableIntValue("TROPHEX_TIME_SCALE"));
}

// Types keys into a window as a user would: the window takes the input focus
// and the keys go through XTEST. "xdotool key --window" picks XTEST or a sent
// event for the press and again for the release, by where the focus is; when
// a press closes the window, the release is sent, the server keeps the key
// down, and the next press of that key is lost.
inline void typeKeys(const QString &window, const QStringList &keys)
{
    xdotool({"windowfocus", "--sync", window});
    xdotool(QStringList{"key"} + keys);
}

// A window's picture as the X server shows it; null if it cannot be read.
inline QImage windowPicture(const QString &window)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("window.png"));
    runTool(QStringLiteral("import"), {"-window", window, file});
    return QImage(file);
}

// The visible windows an xdotool search finds (e.g. {"--pid", pid}),
// polled until at least count of them appear.
inline QStringList waitForWindows(const QStringList &search, int count = 1, int timeoutMs = 15000)
{
    QElapsedTimer clock;
    clock.start();
    QStringList windows;
    while (clock.elapsed() < timeoutMs) {
        windows = xdotool(QStringList{"search", "--onlyvisible"} + search).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (windows.size() >= count)
            break;
        QTest::qWait(100);
    }
    return windows;
}

inline QStringList waitForWindowsOf(const QProcess &process, int count = 1, int timeoutMs = 15000)
{
    return waitForWindows({"--pid", QString::number(process.processId())}, count, timeoutMs);
}

} // namespace TestSupport

#endif
