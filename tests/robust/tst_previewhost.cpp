// The screen-saver host resizes and destroys its preview window at random
// moments while the program is still starting: the program must end, in
// bounded time, and leave no process behind. TROPHEX_PREVIEW_ROUNDS sets the
// number of attempts (the sanitizer run uses more).
#include "hoststandin.h"

#include <QtTest>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

namespace {

const QString executable = QStringLiteral(TROPHEX_EXECUTABLE);

// Processes still running the preview for this host window.
QStringList previewProcesses(const QString &handle)
{
    QStringList found;
    const QByteArray wanted = executable.toLocal8Bit() + '\0' + "/p" + '\0' + handle.toLatin1() + '\0';
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll() == wanted)
            found << pid;
    }
    return found;
}

} // namespace

class TestPreviewHost : public QObject
{
    Q_OBJECT

private slots:
    void hostChangesDuringStartUp();
};

void TestPreviewHost::hostChangesDuringStartUp()
{
    const int rounds = qEnvironmentVariableIntValue("TROPHEX_PREVIEW_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("TROPHEX_PREVIEW_ROUNDS")
                           : 5;
    QRandomGenerator random(20);
    for (int round = 0; round < rounds; ++round) {
        HostStandIn host(QRect(20, 20, 320, 240));
        if (!host.isValid())
            QSKIP("No X display");
        const QString handle = QString::number(host.id());
        QProcess preview;
        preview.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        preview.start(executable, {QStringLiteral("/p"), handle});
        QVERIFY(preview.waitForStarted());

        // A few resizes, then the window goes, all within the program's start.
        const int resizes = random.bounded(4);
        for (int i = 0; i < resizes; ++i) {
            QTest::qSleep(random.bounded(300));
            host.resize(50 + random.bounded(600), 50 + random.bounded(400));
        }
        QTest::qSleep(random.bounded(800));
        host.destroy();

        // The preview looks for its host once a second, or gives up waiting
        // for it after three seconds; the bound allows for a slow start
        // under the sanitizers on a loaded machine.
        QVERIFY2(preview.waitForFinished(60000), qPrintable(QStringLiteral("round %1 did not end").arg(round)));
        QCOMPARE(preview.exitStatus(), QProcess::NormalExit);
        QVERIFY2(preview.exitCode() == 0 || preview.exitCode() == 1,
                 qPrintable(QStringLiteral("round %1 exit code %2").arg(round).arg(preview.exitCode())));
        QVERIFY2(previewProcesses(handle).isEmpty(), qPrintable(QStringLiteral("round %1 left a process").arg(round)));
    }
}

QTEST_GUILESS_MAIN(TestPreviewHost)
#include "tst_previewhost.moc"
