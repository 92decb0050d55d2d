// Where the settings file and the build logs go, with real folders and
// files that cannot be written (made immutable, which holds even for root).
#include "view/settingslocation.h"

#include "settingsfile.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// `execute` waits for chattr and returns its exit code, or a negative value when it cannot be
// started or crashes, so a missing tool and a refused change both give false.
bool setImmutable(const QString &path, bool on)
{
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

} // namespace

// Each row runs between `init` and `cleanup` with a new folder tree. Paths a row has frozen are
// listed in `m_immutable`, so they are unlocked even when the row fails or skips half way.
class TestSettingsLocation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void choose_data();
    void choose();
    void logGoesWhereItCanBeWritten();

private:
    QStringList m_immutable;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsLocation::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only `beside` is made here; the per-user folder passed to `choose` does not exist yet.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("beside")));
}

void TestSettingsLocation::cleanup()
{
    // Unlocking comes before the folder is removed: neither an immutable file nor an entry of an
    // immutable folder can be deleted, so the removal would leave them behind.
    for (const QString &path : qAsConst(m_immutable))
        setImmutable(path, false);
    m_immutable.clear();
    m_dir.reset();
}

void TestSettingsLocation::choose_data()
{
    QTest::addColumn<QString>("besideFile");   // "", "file" or "folder" (a folder in the way)
    QTest::addColumn<QString>("immutable");    // "", "file", "folder" or "both"
    QTest::addColumn<QString>("chosen");       // "beside" or "user"
    QTest::addColumn<bool>("besideDefaults");

    QTest::newRow("writable folder, no file") << "" << "" << "beside" << false;
    QTest::newRow("writable file") << "file" << "" << "beside" << false;
    // Nothing can be created in the folder and there is no file to take defaults from, so
    // `defaults` stays empty.
    QTest::newRow("unwritable folder, no file") << "" << "folder" << "user" << false;
    // Qt then writes the file in place, as it cannot replace it.
    QTest::newRow("unwritable folder, writable file") << "file" << "folder" << "beside" << false;
    QTest::newRow("unwritable folder, read-only file") << "file" << "both" << "user" << true;
    // An immutable file cannot be replaced by a rename either, so the writable folder does not
    // help; the file can still be read and serves as the defaults.
    QTest::newRow("read-only file in a writable folder") << "file" << "file" << "user" << true;
    QTest::newRow("a folder where the file should be") << "folder" << "" << "user" << false;
}

void TestSettingsLocation::choose()
{
    QFETCH(QString, besideFile);
    QFETCH(QString, immutable);
    QFETCH(QString, chosen);
    QFETCH(bool, besideDefaults);

    const QString folder = m_dir->filePath(QStringLiteral("beside"));
    const QString beside = folder + QStringLiteral("/Trophex.ini");
    const QString user = m_dir->filePath(QStringLiteral("config/Trophex/Trophex.ini"));
    if (besideFile == QLatin1String("file")) {
        QFile file(beside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nModel=2\n");
    } else if (besideFile == QLatin1String("folder")) {
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Trophex.ini")));
    }
    // Freezing waits until the file or folder is in place, as an immutable folder takes no new
    // entries.
    QStringList frozen;
    if (immutable == QLatin1String("file") || immutable == QLatin1String("both"))
        frozen.append(beside);
    if (immutable == QLatin1String("folder") || immutable == QLatin1String("both"))
        frozen.append(folder);
    for (const QString &path : qAsConst(frozen)) {
        if (!setImmutable(path, true))
            QSKIP("chattr +i does not work here");
        // Noted only once frozen: if the second path of "both" skips the row, `cleanup` still
        // unlocks the first.
        m_immutable.prepend(path);
    }

    const SettingsLocation::Paths paths = SettingsLocation::choose(folder, user);
    QCOMPARE(paths.file, chosen == QLatin1String("beside") ? beside : user);
    QCOMPARE(paths.defaults, besideDefaults ? beside : QString());
    QCOMPARE(paths.userFolder, QFileInfo(user).absolutePath());
}

void TestSettingsLocation::logGoesWhereItCanBeWritten()
{
    const QString writable = m_dir->filePath(QStringLiteral("beside/VisualMtv.log"));
    QCOMPARE(SettingsLocation::writablePath(writable), writable);

    const QString folder = m_dir->filePath(QStringLiteral("beside"));
    if (!setImmutable(folder, true))
        QSKIP("chattr +i does not work here");
    m_immutable.append(folder);
    const QString moved = SettingsLocation::writablePath(folder + QStringLiteral("/VisualMtv.log"));
    // The log keeps its name and changes only its folder. `writablePath` is given no user folder,
    // so the expected one comes from `current()`.
    QCOMPARE(moved, QDir(SettingsLocation::current().userFolder).filePath(QStringLiteral("VisualMtv.log")));
    QVERIFY(QFileInfo(QFileInfo(moved).absolutePath()).isDir());
}

int main(int argc, char *argv[])
{
    // Constructed first, so the variable is set before a settings path is looked up, and destroyed
    // last, so the folder outlasts the test.
    const TestSupport::OwnConfigHome config;
    QCoreApplication app(argc, argv);
    TestSettingsLocation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingslocation.moc"
