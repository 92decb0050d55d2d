/*
 * Checks how a command line and the text of the host's window variable are turned into one
 * HostOptions value. Each row of options_data holds both inputs and the action, window id, award
 * and filter expected from them. options() calls parseHostOptions once per row and compares the
 * action first, because the other fields are compared only when there was no error. In the rows a
 * window of 0 means none was given, and -1 means the same for award and filter.
 */
#include "app/hostoptions.h"

#include <QtTest>

using Action = HostOptions::Action;
// Lets Action be stored in a QVariant, which addColumn and QFETCH need. It has to stand at global
// scope and before the first use as a column type.
Q_DECLARE_METATYPE(HostOptions::Action)

class TestHostOptions : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
};

void TestHostOptions::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<Action>("action");
    QTest::addColumn<quint64>("window");
    QTest::addColumn<int>("award");
    QTest::addColumn<int>("filter");

    const QString none;
    // The Windows switches stay with the mode rule.
    QTest::newRow("/s") << QStringList{"t", "/s"} << none << Action::NotHost << quint64(0) << -1 << -1;
    QTest::newRow("-s") << QStringList{"t", "-s"} << none << Action::NotHost << quint64(0) << -1 << -1;
    QTest::newRow("/p 42") << QStringList{"t", "/p", "42"} << none << Action::NotHost << quint64(0) << -1 << -1;
    QTest::newRow("no argument") << QStringList{"t"} << none << Action::NotHost << quint64(0) << -1 << -1;
    // A Windows switch in first place settles the matter, even when a host option follows it.
    QTest::newRow("/s then --root") << QStringList{"t", "/s", "--root"} << none << Action::NotHost << quint64(0) << -1 << -1;

    QTest::newRow("--root, hex variable") << QStringList{"t", "--root"} << "0x1a00003" << Action::Embed
                                          << quint64(0x1a00003) << -1 << -1;
    QTest::newRow("-root, decimal variable") << QStringList{"t", "-root"} << "27262979" << Action::Embed
                                             << quint64(27262979) << -1 << -1;
    // The same option without the variable gives Root instead of Embed, with no window id.
    QTest::newRow("--root, no variable") << QStringList{"t", "--root"} << none << Action::Root << quint64(0) << -1 << -1;
    // The id 0X2C is 2 * 16 + 12 = 44, so an upper-case prefix and digits are read as hex. The
    // variable's 0x99 is ignored.
    QTest::newRow("--window-id hex wins over --root")
        << QStringList{"t", "--root", "--window-id", "0X2C"} << "0x99" << Action::Embed << quint64(44) << -1 << -1;
    QTest::newRow("-window-id decimal") << QStringList{"t", "-window-id", "77"} << none << Action::Embed
                                        << quint64(77) << -1 << -1;
    // The variable is set here as well, but --window asks for a window of the program's own and
    // leaves the id at 0.
    QTest::newRow("--window") << QStringList{"t", "--window"} << "0x99" << Action::Window << quint64(0) << -1 << -1;
    QTest::newRow("award and filter by name") << QStringList{"t", "--root", "--award", "skull", "--filter", "vortex"}
                                              << "0x5" << Action::Embed << quint64(5) << 6 << 4;
    // Index 0 is a real award, which is why "not given" is -1. An award or filter without a mode
    // option means Window.
    QTest::newRow("award and filter by index, own window")
        << QStringList{"t", "-award", "0", "-filter", "5"} << none << Action::Window << quint64(0) << 0 << 5;
    QTest::newRow("--help wins") << QStringList{"t", "--root", "--help"} << none << Action::Help << quint64(0) << -1 << -1;
    QTest::newRow("-version") << QStringList{"t", "-version"} << none << Action::Version << quint64(0) << -1 << -1;

    // The last three columns only fill the row, since options() returns before comparing them for
    // errors.
    const auto error = [&](const char *name, const QStringList &arguments, const QString &variable = QString()) {
        QTest::newRow(name) << arguments << variable << Action::Error << quint64(0) << -1 << -1;
    };
    error("unknown award", {"t", "--award", "oscar"});
    // Index 8 is just past the last award.
    error("award out of range", {"t", "--award", "8"});
    error("unknown filter", {"t", "--root", "--filter", "sepia"});
    error("filter -1", {"t", "--filter", "-1"});
    error("missing value", {"t", "--window-id"});
    error("id not a number", {"t", "--window-id", "host"});
    error("id zero", {"t", "--window-id", "0"});
    // 0x100000000 is 2^32, one more than the largest 32-bit id. The window column is 64 bits wide
    // and could hold it, so the parser has to refuse it.
    error("id beyond 32 bits", {"t", "--window-id", "0x100000000"});
    error("bad variable", {"t", "--root"}, "window");
    error("unknown double-dash option", {"t", "--fullscreen"});
    error("stray argument", {"t", "--root", "skull"});
}

void TestHostOptions::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(Action, action);
    const HostOptions options = parseHostOptions(arguments, variable);
    QCOMPARE(options.action, action);
    // An error text must be there exactly when the action is Error.
    QCOMPARE(options.error.isEmpty(), action != Action::Error);
    if (action == Action::Error)
        return;
    // QTEST compares with the current row's column of that name. The types must agree, hence the
    // quint64(0) in the rows.
    QTEST(options.window, "window");
    QTEST(options.award, "award");
    QTEST(options.filter, "filter");
}

QTEST_APPLESS_MAIN(TestHostOptions)
#include "tst_hostoptions.moc"
