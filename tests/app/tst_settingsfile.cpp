// The settings file of the real executable where users install it: a copy
// of the program in a folder that can or cannot be written, with a
// configuration folder of the test's own; and what the views do without
// OpenGL.
#include "xtools.h"

#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>

using TestSupport::waitForWindowsOf;
using TestSupport::xdotool;

namespace {

const QString executable = QStringLiteral(TROPHEX_EXECUTABLE);

// How much of a window's picture is light: a dialog drawn, not a black box.
double lightShare(const QString &window)
{
    // One byte per pixel, so a scan line can be read directly as grey values.
    const QImage image = TestSupport::windowPicture(window).convertToFormat(QImage::Format_Grayscale8);
    qint64 light = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            light += line[x] > 128;
    }
    // A null picture counts as 0.0, which also avoids dividing by its zero area.
    return image.isNull() ? 0.0 : double(light) / (image.width() * image.height());
}

// The immutable flag holds even for root, whom plain permission bits would not stop. Setting it
// needs privileges and a file system that supports it; if chattr fails or can't be started, the
// result is false.
bool setImmutable(const QString &path, bool on)
{
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

// A file that can't be opened gives an empty array, the same as an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file object closes on return, so the text is on file before a program is started to read it.
bool write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// QSettings keeps keys without a group under [General], so this reads the Model line of the texts
// the tests write. A missing file or key gives an empty string, which matches no expected model.
QString model(const QString &path)
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Model")).toString();
}

// An installed copy: the program linked into a folder of its own, a home
// and configuration folder of its own, and folders that can be frozen.
class Installation
{
public:
    // QTemporaryDir replaces the XXXXXX with a unique ending and deletes the folder at the end.
    // Hard links work only within one file system; where linking fails, the program is copied.
    explicit Installation(bool withXdgConfigHome = true)
        : m_root(QDir::currentPath() + QStringLiteral("/settingsfile-XXXXXX"))
    {
        QDir(m_root.path()).mkpath(QStringLiteral("bin"));
        QDir(m_root.path()).mkpath(QStringLiteral("home"));
        // A hard link: the program finds its folder from the path it was run by.
        if (::link(QFile::encodeName(executable).constData(), QFile::encodeName(program()).constData()) != 0)
            QFile::copy(executable, program());
        // With HOME redirected, the tests stay away from the settings of whoever runs them.
        // XDG_CONFIG_HOME is removed before it is perhaps set, so that a value from the session
        // can't leak into the case where it should be unset.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        m_environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        if (withXdgConfigHome)
            m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("xdg")));
    }
    // This body runs before m_root is destroyed. Without it, the temporary folder could not be
    // deleted, since immutable files and folders resist removal.
    ~Installation()
    {
        for (const QString &path : qAsConst(m_frozen))
            setImmutable(path, false);
    }

    QString program() const { return m_root.filePath(QStringLiteral("bin/Trophex")); }
    QString beside() const { return m_root.filePath(QStringLiteral("bin/Trophex.ini")); }
    // Follows the usual rule for configuration folders: XDG_CONFIG_HOME if it is set, otherwise
    // .config in the home folder.
    QString user() const
    {
        const QString config = m_environment.contains(QStringLiteral("XDG_CONFIG_HOME"))
                ? m_root.filePath(QStringLiteral("xdg"))
                : m_root.filePath(QStringLiteral("home/.config"));
        return config + QStringLiteral("/Trophex/Trophex.ini");
    }
    // Changes take effect for processes started afterwards, because start() copies the environment
    // into each one.
    QProcessEnvironment &environment() { return m_environment; }

    // The path is noted only after the flag was set, so the destructor clears just what was really
    // frozen, the latest first. Files must be created before their folder is frozen, as an
    // immutable folder takes no new entries. Files already in it can still be written unless they
    // are frozen themselves.
    bool freeze(const QString &path)
    {
        if (!setImmutable(path, true))
            return false;
        m_frozen.prepend(path);
        return true;
    }
    bool freezeFolder() { return freeze(m_root.filePath(QStringLiteral("bin"))); }

    void start(QProcess &process, const QStringList &arguments)
    {
        process.setProcessEnvironment(m_environment);
        process.start(program(), arguments);
    }

    // Opens the settings dialog, waits for it, and closes it with Escape.
    void runDialog(int expectedExit = 0)
    {
        QProcess dialog;
        start(dialog, {});
        QVERIFY(dialog.waitForStarted());
        // A visible window is needed before a key can be sent; the short wait below gives the
        // dialog time to be ready for it.
        const QStringList windows = waitForWindowsOf(dialog, 1, 30000);
        QVERIFY(!windows.isEmpty());
        QTest::qWait(300);
        TestSupport::typeKeys(windows.first(), {"Escape"});
        QVERIFY(dialog.waitForFinished(20000));
        QCOMPARE(dialog.exitCode(), expectedExit);
    }

    // Asks the program itself, through --help, which file it would use. The pattern stops at the
    // line's end, and without such a line the result is empty.
    QString settingsInUse()
    {
        QProcess help;
        start(help, {"--help"});
        help.waitForFinished(10000);
        const QRegularExpression line(QStringLiteral("Settings file: (.*)\\n"));
        return line.match(QString::fromLocal8Bit(help.readAllStandardOutput())).captured(1);
    }

private:
    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
    QStringList m_frozen;
};

} // namespace

// The tests work on the real program from outside: they prepare an Installation, start the dialog,
// close it with Escape, which also saves, and then look at the files left behind.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedWhereWritable_data();
    void savedWhereWritable();
    void readOnlyDefaultsUntilFirstSave();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void twoDialogsLeaveOneWholeFile();
    void withoutOpenGL();
};

void TestSettingsFile::initTestCase()
{
    // A trial run of freezing: if it fails, QSKIP in initTestCase skips all the tests of this
    // class. The probe thaws its folder again when it goes out of scope.
    Installation probe;
    if (!probe.freezeFolder())
        QSKIP("chattr +i does not work here: no folder can be made unwritable for root");
}

void TestSettingsFile::savedWhereWritable_data()
{
    // The first three columns describe the situation, the last the expected place. Only the
    // unwritable folder sends the file to the user's configuration folder, whose path depends on
    // xdgConfigHome.
    QTest::addColumn<bool>("fileBeside");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("xdgConfigHome");
    QTest::addColumn<bool>("savedBeside");
    QTest::newRow("writable folder, no file") << false << true << true << true;
    QTest::newRow("writable file beside") << true << true << true << true;
    QTest::newRow("unwritable folder, no file, XDG_CONFIG_HOME set") << false << false << true << false;
    QTest::newRow("unwritable folder, no file, XDG_CONFIG_HOME unset") << false << false << false << false;
}

void TestSettingsFile::savedWhereWritable()
{
    QFETCH(bool, fileBeside);
    QFETCH(bool, folderWritable);
    QFETCH(bool, xdgConfigHome);
    QFETCH(bool, savedBeside);
    Installation installed(xdgConfigHome);
    if (fileBeside)
        QVERIFY(write(installed.beside(), "[General]\nFilter=1\nModel=2\n"));
    if (!folderWritable)
        QVERIFY(installed.freezeFolder());
    // The program must name the right file before anything is saved, even where that file does not
    // exist yet.
    const QString expected = savedBeside ? installed.beside() : installed.user();
    QCOMPARE(installed.settingsInUse(), expected);

    installed.runDialog();
    // Nothing was changed in the dialog, so it saves what it loaded: 2 from the prepared file, or
    // 5, the default, where there was none.
    QCOMPARE(model(expected), fileBeside ? QStringLiteral("2") : QStringLiteral("5"));
    // Exactly one of the two files may exist afterwards; a stray second one would fail here.
    QCOMPARE(QFile::exists(installed.user()), !savedBeside);
    QCOMPARE(QFile::exists(installed.beside()), savedBeside);

    // A new process reads back what was saved: the dialog shows it and
    // writes the same again.
    QVERIFY(write(expected, "[General]\nFilter=4\nModel=6\n"));
    installed.runDialog();
    QCOMPARE(model(expected), QStringLiteral("6"));
}

void TestSettingsFile::readOnlyDefaultsUntilFirstSave()
{
    Installation installed;
    QVERIFY(write(installed.beside(), "[General]\nFilter=1\nModel=2\n"));
    // Both are frozen: the file so that it can't be rewritten, the folder so that it can't be
    // replaced by a new file of the same name.
    QVERIFY(installed.freeze(installed.beside()));
    QVERIFY(installed.freezeFolder());

    installed.runDialog();
    // The values still come from the file beside the program, Model 2, but the save goes to the
    // user's file.
    QCOMPARE(model(installed.user()), QStringLiteral("2"));
    QVERIFY(write(installed.user(), "[General]\nFilter=4\nModel=6\n"));
    installed.runDialog();
    // From now on the user's file wins: 6 is read and saved again, although the file beside still
    // says 2.
    QCOMPARE(model(installed.user()), QStringLiteral("6"));
    QCOMPARE(contents(installed.beside()), QByteArray("[General]\nFilter=1\nModel=2\n"));
}

void TestSettingsFile::failedSaveIsReported_data()
{
    // Two ways to make the per-user save fail while the file beside the program is frozen as well.
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a folder where the per-user file should be") << "folder";
    QTest::newRow("nowhere writable") << "frozen";
}

void TestSettingsFile::failedSaveIsReported()
{
    QFETCH(QString, obstacle);
    Installation installed;
    const QByteArray old("[General]\nFilter=1\nModel=2\n");
    QVERIFY(write(installed.beside(), old));
    QVERIFY(installed.freeze(installed.beside()));
    QVERIFY(installed.freezeFolder());
    const QString userFolder = QFileInfo(installed.user()).absolutePath();
    // For "folder" a directory is made at the very path of the settings file, so no file can be
    // opened there. For "frozen" only the parent is made, and it has to exist before it can be
    // made immutable.
    QVERIFY(QDir().mkpath(obstacle == QLatin1String("folder") ? installed.user() : userFolder));
    if (obstacle == QLatin1String("frozen"))
        QVERIFY(installed.freeze(userFolder));

    // runDialog() is no use here, since it expects Escape to end the program, while here a message
    // box must come first.
    QProcess dialog;
    installed.start(dialog, {});
    QVERIFY(dialog.waitForStarted());
    const QStringList windows = waitForWindowsOf(dialog, 1, 30000);
    QVERIFY(!windows.isEmpty());
    QTest::qWait(300);
    TestSupport::typeKeys(windows.first(), {"Escape"});
    // The failure is shown before the program goes.
    const QStringList box = TestSupport::waitForWindows({"--name", "Settings not saved"}, 1, 20000);
    QVERIFY2(!box.isEmpty(), "no message box");
    QTest::qWait(300);
    // The program has to stay until the box is dismissed, or the user would never see the message.
    QVERIFY(dialog.state() == QProcess::Running);
    TestSupport::typeKeys(box.first(), {"Escape"});
    QVERIFY(dialog.waitForFinished(10000));
    QCOMPARE(dialog.exitStatus(), QProcess::NormalExit);
    // The failed save has been reported in the box, so the exit code stays 0.
    QCOMPARE(dialog.exitCode(), 0);
    QCOMPARE(contents(installed.beside()), old);
}

void TestSettingsFile::twoDialogsLeaveOneWholeFile()
{
    Installation installed;
    // Each dialog holds a different choice: the one on file when it started.
    QVERIFY(write(installed.beside(), "[General]\nFilter=1\nModel=1\n"));
    // The first dialog has to have read the file before it is rewritten below. Its window serves
    // as the sign of that, so it is waited for before the write.
    QProcess first;
    installed.start(first, {});
    const QStringList firstWindows = waitForWindowsOf(first, 1, 30000);
    QVERIFY(!firstWindows.isEmpty());
    QVERIFY(write(installed.beside(), "[General]\nFilter=4\nModel=6\n"));
    QProcess second;
    installed.start(second, {});
    const QStringList secondWindows = waitForWindowsOf(second, 1, 30000);
    QVERIFY(!secondWindows.isEmpty());
    QTest::qWait(300);

    // The keys are sent one right after the other, so that the two saves fall close together.
    TestSupport::typeKeys(firstWindows.first(), {"Escape"});
    TestSupport::typeKeys(secondWindows.first(), {"Escape"});
    QVERIFY(first.waitForFinished(20000));
    QVERIFY(second.waitForFinished(20000));
    const QByteArray text = contents(installed.beside());
    // Either dialog may save last, so both texts are accepted, but only whole. A mix such as
    // Filter=1 with Model=6, or a cut-off file, fails.
    QVERIFY2(text == "[General]\nFilter=1\nModel=1\n" || text == "[General]\nFilter=4\nModel=6\n", text.constData());
}

void TestSettingsFile::withoutOpenGL()
{
    Installation installed;
    // Tells Qt's X11 platform plugin to use no OpenGL integration, so the program finds none even
    // on a machine that has it.
    installed.environment().insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    const auto ourLines = [](const QByteArray &printed) {
        QStringList lines = QString::fromLocal8Bit(printed).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Qt's own remark about a missing runtime folder is not ours.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString &line) { return line.startsWith(QLatin1String("QStandardPaths")); }),
                    lines.end());
        return lines;
    };

    // The dialog says why there is no preview, and still saves.
    QProcess dialog;
    installed.start(dialog, {});
    const QStringList windows = waitForWindowsOf(dialog, 1, 30000);
    QVERIFY(!windows.isEmpty());
    // An ordinary dialog is mostly light, so more than half of the pixels must be brighter than
    // 128. A window left black stays near 0 and times out.
    QTRY_VERIFY_WITH_TIMEOUT(lightShare(windows.first()) > 0.5, 10000);
    TestSupport::typeKeys(windows.first(), {"Escape"});
    QVERIFY(dialog.waitForFinished(20000));
    QCOMPARE(dialog.exitCode(), 0);
    // No settings file existed, so the default model 5 is what gets saved, preview or not.
    QCOMPARE(model(installed.beside()), QStringLiteral("5"));
    QStringList lines = ourLines(dialog.readAllStandardError());
    // Exactly one line is allowed, so the message must not repeat. The size is compared before
    // first() is used, which needs a line to be there.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QLatin1String("OpenGL is not available")), qPrintable(lines.first()));

    // The saver stays up, black, until a key, then ends normally.
    QProcess saver;
    installed.start(saver, {"/s"});
    const QStringList views = waitForWindowsOf(saver, 1, 30000);
    QVERIFY(!views.isEmpty());
    // Passes when the wait times out: the saver must still be running after 2 seconds without a
    // picture to show.
    QVERIFY(!saver.waitForFinished(2000));
    // Started with /s, the saver ends on a key, unlike a view embedded in a host's window.
    TestSupport::typeKeys(views.first(), {"q"});
    QVERIFY(saver.waitForFinished(10000));
    QCOMPARE(saver.exitCode(), 0);
    lines = ourLines(saver.readAllStandardError());
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QLatin1String("OpenGL is not available")), qPrintable(lines.join('\n')));
}

QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
