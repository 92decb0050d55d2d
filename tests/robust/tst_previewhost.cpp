// The screen-saver host resizes and destroys its preview window at random
// moments while the program is still starting: the program must end, in
// bounded time, and leave no process behind. TROPHEX_PREVIEW_ROUNDS sets the
// number of attempts (the sanitizer run uses more).
#include <QtTest>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

#include <xcb/xcb.h>

#include <memory>

namespace {

const QString executable = QStringLiteral(TROPHEX_EXECUTABLE);

struct XcbDisconnect
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};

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
    const std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()))
        QSKIP("No X display");
    xcb_connection_t *c = connection.get();
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    const int rounds = qEnvironmentVariableIntValue("TROPHEX_PREVIEW_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("TROPHEX_PREVIEW_ROUNDS")
                           : 5;
    QRandomGenerator random(20);
    for (int round = 0; round < rounds; ++round) {
        const xcb_window_t host = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, host, screen->root, 20, 20, 320, 240, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(c, host);
        xcb_flush(c);

        const QString handle = QString::number(host);
        QProcess preview;
        preview.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        preview.start(executable, {QStringLiteral("/p"), handle});
        QVERIFY(preview.waitForStarted());

        // A few resizes, then the window goes, all within the program's start.
        const int resizes = random.bounded(4);
        for (int i = 0; i < resizes; ++i) {
            QTest::qSleep(random.bounded(300));
            const quint32 size[] = {quint32(50 + random.bounded(600)), quint32(50 + random.bounded(400))};
            xcb_configure_window(c, host, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
            xcb_flush(c);
        }
        QTest::qSleep(random.bounded(800));
        xcb_destroy_window(c, host);
        xcb_flush(c);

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
