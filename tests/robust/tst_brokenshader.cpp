// Every award with a fragment stage that does not compile: each leaves its
// log, and a saver-like frame loop through the scene view keeps drawing all
// of them and ends normally.
#include "shownview.h"
#include "tableview.h"
#include "visuals/awardtable.h"

#include "settingsfile.h"

#include <QtTest>

#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A fragment stage that cannot compile: it names a variable that is nowhere.
bool writeBrokenFragment(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
            && file.write("void main(void)\n{\n    gl_FragColor = missingColour;\n}\n") > 0;
}

} // namespace

class TestBrokenShader : public QObject
{
    Q_OBJECT

private slots:
    void everyAwardLogsAndKeepsDrawing();
    void logGoesToUserFolderWhenItsOwnCannotBeWritten();
};

void TestBrokenShader::everyAwardLogsAndKeepsDrawing()
{
    const QTemporaryDir dir;
    TableView view(dir.filePath(QStringLiteral("none.ini")));
    view.fragmentShaderFile = dir.filePath(QStringLiteral("broken.glsl"));
    view.logFolder = dir.path();
    QVERIFY(writeBrokenFragment(view.fragmentShaderFile));
    QVERIFY(TestSupport::showOffscreen(view, QSize(160, 120)));

    for (const AwardTable::Award &award : AwardTable::awards) {
        view.setAward(award.index);
        QVERIFY2(!view.visual()->program()->isLinked(), award.key);
        QFile file(dir.filePath(QStringLiteral("%1.log").arg(QLatin1String(award.key))));
        QVERIFY2(file.open(QIODevice::ReadOnly), award.key);
        QVERIFY2(file.readAll().contains("missingColour"), award.key);
    }

    // The saver's rhythm: a frame every 25 ms, every filter in turn and
    // every award after six of them, until the loop is told to end.
    int frames = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (frames % 6 == 0)
            view.setAward(frames / 6);
        view.setFilter(frames % 6);
        view.grabFrame(25.0 * frames);
        // A broken program is still a program object the loop can bind.
        if (view.visual()->program()->programId() == 0)
            QCoreApplication::exit(1);
        if (++frames == 48)
            QCoreApplication::exit(0);
    });
    timer.start(25);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(frames, 48);
}

void TestBrokenShader::logGoesToUserFolderWhenItsOwnCannotBeWritten()
{
    const QTemporaryDir dir;
    const QString installed = dir.filePath(QStringLiteral("installed"));
    QVERIFY(QDir().mkpath(installed));
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), installed}) != 0)
        QSKIP("chattr +i does not work here");
    const auto thaw = qScopeGuard([&] { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), installed}); });

    TableView view(dir.filePath(QStringLiteral("none.ini")));
    view.fragmentShaderFile = dir.filePath(QStringLiteral("broken.glsl"));
    view.logFolder = installed;
    QVERIFY(writeBrokenFragment(view.fragmentShaderFile));
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Trophex/mtv.log");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("did not build; its log is in .*")
                                                          + QRegularExpression::escape(expected)));
    view.setAward(4);
    QVERIFY(TestSupport::showOffscreen(view, QSize(160, 120)));

    QFile log(expected);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("missingColour"));
    QVERIFY(!QFile::exists(installed + QStringLiteral("/mtv.log")));
}

int main(int argc, char *argv[])
{
    const TestSupport::OwnConfigHome config;
    QApplication app(argc, argv);
    TestBrokenShader test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_brokenshader.moc"
