/*
 * Checks how saverMode chooses between settings, preview and saver from the argument list, program
 * name included. Each row pairs a list with the expected mode, and modeFromArguments runs once per
 * row. Anything not recognised as a saver or preview switch is expected to give the settings.
 */
#include "app/savermode.h"

#include <QtTest>

class TestSaverMode : public QObject
{
    Q_OBJECT

private slots:
    void modeFromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        // Stored as int, the modes need no metatype declaration for the test columns.
        const int settings = int(SaverMode::Settings);
        const int preview = int(SaverMode::Preview);
        const int saver = int(SaverMode::Saver);
        QTest::newRow("/s") << QStringList{"x", "/s"} << saver;
        QTest::newRow("/S") << QStringList{"x", "/S"} << saver;
        QTest::newRow("-s") << QStringList{"x", "-s"} << saver;
        // What follows the colon does not change the mode.
        QTest::newRow("/s:1") << QStringList{"x", "/s:1"} << saver;
        QTest::newRow("/p 1234") << QStringList{"x", "/p", "1234"} << preview;
        QTest::newRow("/P") << QStringList{"x", "/P"} << preview;
        QTest::newRow("/c") << QStringList{"x", "/c"} << settings;
        QTest::newRow("/c:1234") << QStringList{"x", "/c:1234"} << settings;
        QTest::newRow("/a") << QStringList{"x", "/a"} << settings;
        // Without a slash or dash the letter is no switch.
        QTest::newRow("p") << QStringList{"x", "p"} << settings;
        QTest::newRow("none") << QStringList{"x"} << settings;
        // Not even a program name is present here, so the second argument can't be read unchecked.
        QTest::newRow("empty list") << QStringList{} << settings;
    }

    void modeFromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QCOMPARE(int(saverMode(arguments)), mode);
    }
};

QTEST_APPLESS_MAIN(TestSaverMode)
#include "tst_savermode.moc"
