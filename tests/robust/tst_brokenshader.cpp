// Every award with a fragment stage that does not compile: each leaves its
// log, and a saver-like frame loop keeps drawing all of them and ends
// normally.
#include "../visuals/awardscene.h"

#include "visuals/qvvisualchampion.h"
#include "visuals/qvvisualemmy.h"
#include "visuals/qvvisualglobe.h"
#include "visuals/qvvisualgrammy.h"
#include "visuals/qvvisuallaurel.h"
#include "visuals/qvvisualmtv.h"
#include "visuals/qvvisualskull.h"
#include "visuals/qvvisualworld.h"

#include <QtTest>

#include <QApplication>
#include <QProcess>
#include <QScopeGuard>

#include <QTemporaryDir>
#include <QTimer>

#include <vector>

namespace {

template<typename Award>
class BrokenAward : public Award
{
public:
    BrokenAward(QtLaurel *view, const QString &fragment, const QString &log) : Award(view)
    {
        this->m_fragmentShaderFile = fragment;
        this->m_logFile = log;
    }
};

template<typename Award>
std::unique_ptr<QvVisual> broken(QtLaurel *view, const QString &fragment, const QString &log)
{
    return std::make_unique<BrokenAward<Award>>(view, fragment, log);
}

// A fragment stage that cannot compile: it names a variable that is nowhere.
QString writeBrokenFragment(const QTemporaryDir &dir)
{
    const QString fragment = dir.filePath(QStringLiteral("broken.glsl"));
    QFile file(fragment);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("void main(void)\n{\n    gl_FragColor = missingColour;\n}\n");
    return fragment;
}

} // namespace

class TestBrokenShader : public QObject
{
    Q_OBJECT

private slots:
    void everyAwardLogsAndKeepsDrawing();
    void logGoesToUserFolderWhenBesideCannotBeWritten();
};

void TestBrokenShader::everyAwardLogsAndKeepsDrawing()
{
    AwardScene scene(160, 120);
    if (!scene.isValid())
        QSKIP("No OpenGL context");
    const QTemporaryDir dir;
    const QString fragment = writeBrokenFragment(dir);
    QVERIFY(!fragment.isEmpty());

    const QStringList names = {"Champion", "Emmy", "Globe", "Grammy", "Mtv", "Laurel", "Skull", "World"};
    const auto log = [&dir, &names](int award) {
        return dir.filePath(QStringLiteral("Visual%1.log").arg(names.at(award)));
    };
    std::vector<std::unique_ptr<QvVisual>> visuals;
    QtLaurel *view = &scene.view();
    visuals.push_back(broken<QvVisualChampion>(view, fragment, log(0)));
    visuals.push_back(broken<QvVisualEmmy>(view, fragment, log(1)));
    visuals.push_back(broken<QvVisualGlobe>(view, fragment, log(2)));
    visuals.push_back(broken<QvVisualGrammy>(view, fragment, log(3)));
    visuals.push_back(broken<QvVisualMtv>(view, fragment, log(4)));
    visuals.push_back(broken<QvVisualLaurel>(view, fragment, log(5)));
    visuals.push_back(broken<QvVisualSkull>(view, fragment, log(6)));
    visuals.push_back(broken<QvVisualWorld>(view, fragment, log(7)));

    for (int award = 0; award < int(visuals.size()); ++award) {
        visuals[award]->initialize();
        QVERIFY2(!visuals[award]->program()->isLinked(), qPrintable(names.at(award)));
        QFile file(log(award));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(names.at(award)));
        QVERIFY2(file.readAll().contains("missingColour"), qPrintable(names.at(award)));
    }

    // The saver's rhythm: a frame every 25 ms, every award and filter in
    // turn, until the loop is told to end.
    int frames = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        scene.drawFrame(*visuals[frames % visuals.size()], frames % 6);
        if (++frames == 48)
            QCoreApplication::exit(0);
    });
    timer.start(25);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(frames, 48);
    // A broken program is still a program object the loop can bind.
    for (const auto &visual : visuals)
        QVERIFY(visual->program()->programId() != 0);
}

void TestBrokenShader::logGoesToUserFolderWhenBesideCannotBeWritten()
{
    AwardScene scene(160, 120);
    if (!scene.isValid())
        QSKIP("No OpenGL context");
    const QTemporaryDir dir;
    const QString fragment = writeBrokenFragment(dir);
    QVERIFY(!fragment.isEmpty());
    const QString installed = dir.filePath(QStringLiteral("installed"));
    QVERIFY(QDir().mkpath(installed));
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), installed}) != 0)
        QSKIP("chattr +i does not work here");
    const auto thaw = qScopeGuard([&] { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), installed}); });

    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Trophex/VisualMtv.log");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("did not build; its log is in .*")
                                                          + QRegularExpression::escape(expected)));
    const auto visual = broken<QvVisualMtv>(&scene.view(), fragment, installed + QStringLiteral("/VisualMtv.log"));
    visual->initialize();
    QFile log(expected);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("missingColour"));
    QVERIFY(!QFile::exists(installed + QStringLiteral("/VisualMtv.log")));
}

int main(int argc, char *argv[])
{
    // Logs that fall back to the user's folder land in one of this run's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TestBrokenShader test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_brokenshader.moc"
