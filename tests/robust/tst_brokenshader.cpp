// Every award with a fragment stage that does not compile: each leaves its
// log, and a saver-like frame loop through the scene view keeps drawing all
// of them and ends normally.
#include "shownview.h"
#include "tableview.h"
#include "visuals/awardtable.h"

#include <QtTest>

#include <QTemporaryDir>
#include <QTimer>

class TestBrokenShader : public QObject
{
    Q_OBJECT

private slots:
    void everyAwardLogsAndKeepsDrawing();
};

void TestBrokenShader::everyAwardLogsAndKeepsDrawing()
{
    const QTemporaryDir dir;
    TableView view(dir.filePath(QStringLiteral("none.ini")));
    view.fragmentShaderFile = dir.filePath(QStringLiteral("broken.glsl"));
    view.logFolder = dir.path();
    {
        QFile file(view.fragmentShaderFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("void main(void)\n{\n    gl_FragColor = missingColour;\n}\n");
    }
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

QTEST_MAIN(TestBrokenShader)
#include "tst_brokenshader.moc"
