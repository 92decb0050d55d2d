// Settings files the view may meet in the wild, and saves cut short by a
// killed process.
#include "settingsfile.h"
#include "view/qtlaurel.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <csignal>

namespace {

// These cases are about the file a view reads when given none.
using TestSupport::settingsPath;

void writeSettings(const QByteArray &text)
{
    QVERIFY(TestSupport::writeSettings(settingsPath(), text));
}

QByteArray readSettings()
{
    return TestSupport::readSettings(settingsPath());
}

bool setImmutable(bool on)
{
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"),
                                                        settingsPath()}) == 0;
}

// The child's side of the interrupted-save test: saves ever-changing
// settings until killed. Model is always Filter modulo 8, so a file mixing
// two saves shows.
int saveForever()
{
    QtLaurel view;
    for (int i = 1;; ++i) {
        view.setFilter(i);
        view.setAward(i % 8);
        view.saveSettings();
    }
}

} // namespace

class TestBadSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(settingsPath()); }
    void cleanup()
    {
        setImmutable(false);
        QFile::remove(settingsPath());
        // A killed save leaves its lock and temporary files behind; the next
        // run's check for leftovers must only see its own.
        const QDir dir = QFileInfo(settingsPath()).dir();
        for (const QString &left : dir.entryList({QStringLiteral("Trophex.ini.*")}, QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(left));
    }
    void badInput_data();
    void badInput();
    void readOnlyFileIsKept();
    void killedSaveLeavesWholeFile();
};

void TestBadSettings::badInput_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("award");

    QByteArray junk(4096, '\0');
    QRandomGenerator random(11);
    for (char &byte : junk)
        byte = char(random.bounded(256));
    QTest::newRow("binary junk") << junk << 0 << 0;
    QTest::newRow("junk after valid keys") << QByteArray("[General]\nFilter=2\nModel=3\n") + junk << 2 << 3;
    static const char nulBytes[] = "[General]\nFilter=2\0\0\nModel=\0\n";
    QTest::newRow("NUL bytes in values") << QByteArray(nulBytes, sizeof nulBytes - 1) << 0 << 0;
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF[General]\nFilter=2\nModel=3\n") << 2 << 3;
    QTest::newRow("negative") << QByteArray("[General]\nFilter=-4\nModel=-2147483648\n") << -4 << int(-2147483647 - 1);
    QTest::newRow("int limits") << QByteArray("[General]\nFilter=2147483647\nModel=-2147483648\n")
                                << 2147483647 << int(-2147483647 - 1);
    // Qt 5's QVariant::toInt reads 64 bits and keeps the low 32 of them.
    QTest::newRow("beyond int") << QByteArray("[General]\nFilter=2147483648\nModel=4294967298\n")
                                << int(-2147483647 - 1) << 2;
    QTest::newRow("beyond 64 bits") << QByteArray("[General]\nFilter=99999999999999999999\nModel=-99999999999999999999\n")
                                    << 0 << 0;
    QTest::newRow("huge line") << QByteArray("[General]\nFilter=") + QByteArray(1 << 20, '7') + "\nModel=1\n" << 0 << 1;
    QTest::newRow("spaces and sign") << QByteArray("[General]\nFilter = +3 \nModel=\t4\n") << 3 << 4;
    QTest::newRow("hexadecimal") << QByteArray("[General]\nFilter=0x10\nModel=1e2\n") << 0 << 0;
    QTest::newRow("duplicate keys") << QByteArray("[General]\nFilter=1\nModel=2\nFilter=3\nModel=4\n") << 3 << 4;
    QTest::newRow("keys in another section") << QByteArray("[Trophex]\nFilter=3\nModel=2\n") << 0 << 0;
    QTest::newRow("no section header") << QByteArray("Filter=3\nModel=2\n") << 3 << 2;
    QTest::newRow("lower-case keys") << QByteArray("[General]\nfilter=3\nmodel=2\n") << 0 << 0;
    QTest::newRow("CRLF line ends") << QByteArray("[General]\r\nFilter=3\r\nModel=2\r\n") << 3 << 2;
}

void TestBadSettings::badInput()
{
    QFETCH(QByteArray, text);
    QFETCH(int, filter);
    QFETCH(int, award);
    writeSettings(text);
    const QtLaurel view;
    QCOMPARE(view.filter(), filter);
    QCOMPARE(view.award(), award);
    // Reading leaves the file as it was.
    QCOMPARE(readSettings(), text);
}

void TestBadSettings::readOnlyFileIsKept()
{
    const QByteArray text("[General]\nFilter=2\nModel=3\n");
    writeSettings(text);
    if (!setImmutable(true))
        QSKIP("chattr +i does not work here: a read-only file cannot be made for root");
    {
        QtLaurel view;
        QCOMPARE(view.filter(), 2);
        QCOMPARE(view.award(), 3);
        view.setFilter(5);
        view.setAward(6);
        // The choice is simply not kept: no error, no crash.
        view.saveSettings();
    }
    QCOMPARE(readSettings(), text);
    QVERIFY(setImmutable(false));
    const QStringList leftovers = QFileInfo(settingsPath()).dir()
                                      .entryList({QStringLiteral("Trophex.ini?*")}, QDir::Files | QDir::Hidden);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char(' '))));
}

void TestBadSettings::killedSaveLeavesWholeFile()
{
    const QRegularExpression whole(QStringLiteral("^\\[General\\]\\nFilter=(\\d+)\\nModel=(\\d)\\n$"));
    writeSettings("[General]\nFilter=0\nModel=0\n");
    QRandomGenerator random(3);
    int newerSeen = 0;
    for (int round = 0; round < 25; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-forever")});
        QVERIFY(child.waitForStarted());
        QTest::qSleep(300 + random.bounded(1200));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        const QString text = QString::fromLatin1(readSettings());
        const QRegularExpressionMatch match = whole.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(text)));
        QCOMPARE(match.captured(1).toInt() % 8, match.captured(2).toInt());
        newerSeen += match.captured(1).toInt() > 0 ? 1 : 0;
    }
    // The child got to save at all, so the kills did land during saves.
    QVERIFY(newerSeen > 0);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--save-forever")))
        return saveForever();
    TestBadSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_badsettings.moc"
