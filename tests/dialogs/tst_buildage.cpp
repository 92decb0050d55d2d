/*
 * Checks two static functions of QtSettings: one turns a compiler-style date text into a QDate,
 * the other words a build date relative to a given day. Both take their input as arguments, so the
 * rows use fixed dates and no clock. The default locale has to be set before the first row runs,
 * because the expected texts contain English day and month names.
 */
#include "dialogs/qtsettings.h"

#include <QtTest>

class TestBuildAge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void compileDate_data();
    void compileDate();
    void buildAgeText_data();
    void buildAgeText();
};

void TestBuildAge::initTestCase()
{
    // Day and month names come from the user's locale; pin one for the texts.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestBuildAge::compileDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("two-digit day") << "Jul 17 2021" << QDate(2021, 7, 17);
    QTest::newRow("one-digit day, padded") << "Jul  7 2021" << QDate(2021, 7, 7);
    QTest::newRow("first month") << "Jan  1 2000" << QDate(2000, 1, 1);
    QTest::newRow("last month") << "Dec 31 1999" << QDate(1999, 12, 31);
    // Eleven characters, as many as the valid texts have, so its length alone does not give it
    // away. The expected result is a null date.
    QTest::newRow("unknown month") << "Juli 7 2021" << QDate();
    QTest::newRow("no such day") << "Feb 30 2021" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestBuildAge::compileDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(QtSettings::compileDate(text), date);
}

void TestBuildAge::buildAgeText_data()
{
    QTest::addColumn<QDate>("built");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");

    const QDate built(2021, 7, 17);
    QTest::newRow("same day") << built << built << "Built today, Saturday, 17 July 2021";
    QTest::newRow("next day") << built << built.addDays(1) << "Built yesterday, Saturday, 17 July 2021";
    QTest::newRow("two days later") << built << built.addDays(2) << "Built on Saturday, 17 July 2021, 2 days ago";
    // A build date in the future has no wording of its own: the general form shows the signed
    // count.
    QTest::newRow("three days before") << built << built.addDays(-3)
                                       << "Built on Saturday, 17 July 2021, -3 days ago";
    // One day to 1 January 2022 plus the 365 days of that year.
    QTest::newRow("across a year") << QDate(2021, 12, 31) << QDate(2023, 1, 1)
                                   << "Built on Friday, 31 December 2021, 366 days ago";
    QTest::newRow("one-digit day") << QDate(2021, 7, 7) << QDate(2021, 7, 7) << "Built today, Wednesday, 7 July 2021";
}

void TestBuildAge::buildAgeText()
{
    QFETCH(QDate, built);
    QFETCH(QDate, today);
    QFETCH(QString, text);
    QCOMPARE(QtSettings::buildAgeText(built, today), text);
}

QTEST_MAIN(TestBuildAge)
#include "tst_buildage.moc"
