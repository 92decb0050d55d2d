/*
 * Drives the real settings and about dialogs: it finds their widgets by grid position, operates
 * them as a user would and compares the outcome with the settings file. That file is shared state,
 * since a QtSettings dialog reads it when built and writes it when destroyed. Each test therefore
 * has to start without one, which the set-up and clean-up slots ensure. Tests that look at the
 * preview's visual must first show the dialog, as the visual is built only once OpenGL starts.
 */
#include "settingsfile.h"
#include "dialogs/qtabout.h"
#include "dialogs/qtsettings.h"
#include "view/qtlaurel.h"
#include "visuals/qvvisual.h"

#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

using TestSupport::settingsPath;

// A failed QVERIFY leaves only this helper: the test is marked as failed, but its caller carries
// on.
void writeSettings(const QByteArray &text)
{
    QVERIFY(TestSupport::writeSettings(settingsPath(), text));
}

// Null if the owner has no grid layout, the cell is empty or the cell holds something other than a
// widget. The owner itself must not be null.
QWidget *widgetAt(const QWidget *owner, int row, int column)
{
    const auto *grid = qobject_cast<const QGridLayout *>(owner->layout());
    if (!grid || !grid->itemAtPosition(row, column))
        return nullptr;
    return grid->itemAtPosition(row, column)->widget();
}

QStringList itemsOf(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// The widgets of a settings dialog, found by their place in its grids.
struct SettingsWidgets
{
    // A missing widget or one of another type ends up as null through qobject_cast, so tests call
    // complete() before they use the pointers. The dialog owns the widgets and must outlive this
    // struct.
    explicit SettingsWidgets(const QtSettings &dialog)
        : group(qobject_cast<QGroupBox *>(widgetAt(&dialog, 0, 0)))
        , tune(qobject_cast<QLabel *>(widgetAt(&dialog, 1, 0)))
        , buttons(qobject_cast<QDialogButtonBox *>(widgetAt(&dialog, 2, 0)))
    {
        // widgetAt dereferences its owner, so without the group the remaining pointers keep their
        // null defaults and complete() returns false.
        if (!group)
            return;
        buildAge = qobject_cast<QLabel *>(widgetAt(group, 0, 0));
        system = qobject_cast<QLabel *>(widgetAt(group, 1, 0));
        preview = qobject_cast<QtLaurel *>(widgetAt(group, 2, 0));
        awardLabel = qobject_cast<QLabel *>(widgetAt(group, 3, 0));
        award = qobject_cast<QComboBox *>(widgetAt(group, 3, 1));
        filterLabel = qobject_cast<QLabel *>(widgetAt(group, 4, 0));
        filter = qobject_cast<QComboBox *>(widgetAt(group, 4, 1));
    }

    bool complete() const
    {
        return group && tune && buttons && buildAge && system && preview && awardLabel && award && filterLabel
            && filter;
    }

    QGroupBox *group;
    QLabel *tune;
    QDialogButtonBox *buttons;
    QLabel *buildAge = nullptr;
    QLabel *system = nullptr;
    QtLaurel *preview = nullptr;
    QLabel *awardLabel = nullptr;
    QComboBox *award = nullptr;
    QLabel *filterLabel = nullptr;
    QComboBox *filter = nullptr;
};

// Found by its text, because QDialogButtonBox::button() knows only standard buttons. Null if no
// button has exactly this text.
QPushButton *aboutButton(const QDialogButtonBox &buttons)
{
    for (QAbstractButton *button : buttons.buttons()) {
        if (button->text() == QLatin1String("About..."))
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

// Expects the label's whole text to be a single https link without nested tags. An empty text
// argument accepts any link wording.
void checkLinkLabel(const QLabel &label, const QString &text)
{
    QCOMPARE(label.textFormat(), Qt::RichText);
    QCOMPARE(label.alignment(), Qt::AlignCenter);
    QCOMPARE(label.textInteractionFlags(), Qt::TextBrowserInteraction);
    QVERIFY(label.openExternalLinks());
    // The first group captures the address, the second the visible wording.
    const QRegularExpression anchor(QStringLiteral("^<a href=\"(https://[^\"]+)\">([^<]+)</a>$"));
    const QRegularExpressionMatch match = anchor.match(label.text());
    QVERIFY2(match.hasMatch(), qPrintable(label.text()));
    if (!text.isEmpty())
        QCOMPARE(match.captured(2), text);
}

} // namespace

class TestQtSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void settingsWidgets();
    void initialSelection_data();
    void initialSelection();
    void choicesRebuildOnlyOnAwardChange();
    void destructionWritesTheChoice();
    void aboutIsModalAndKeepsSettingsOpen();
    void aboutWidgets();

private:
    // Removed together with the test object, which is after cleanupTestCase() has copied the
    // backup back.
    QTemporaryDir m_backupDir;
    // Stays empty if there was no settings file to keep, and then nothing is restored.
    QString m_backup;
};

// A settings file already beside the executable is kept aside and put back.
void TestQtSettings::initTestCase()
{
    QVERIFY(m_backupDir.isValid());
    if (QFile::exists(settingsPath())) {
        m_backup = m_backupDir.filePath(QStringLiteral("Trophex.ini"));
        // A failed copy ends the function here, before the original is removed.
        QVERIFY(QFile::copy(settingsPath(), m_backup));
        QVERIFY(QFile::remove(settingsPath()));
    }
}

void TestQtSettings::cleanupTestCase()
{
    // QFile::copy does not overwrite, so the last test's file has to go before the backup can
    // return.
    QFile::remove(settingsPath());
    if (!m_backup.isEmpty())
        QVERIFY(QFile::copy(m_backup, settingsPath()));
}

// Runs after each test and each data row, when the test's local dialogs are already destroyed and
// have written their file. Without it, one row's choice would be the next row's starting point.
void TestQtSettings::cleanup()
{
    QFile::remove(settingsPath());
}

void TestQtSettings::settingsWidgets()
{
    const QtSettings dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowTitleHint));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    const SettingsWidgets widgets(dialog);
    QVERIFY(widgets.complete());
    QCOMPARE(widgets.group->title(), QStringLiteral(" %1 ").arg(QCoreApplication::applicationName()));

    const QString today = QtSettings::buildAgeText(QDate::currentDate(), QDate::currentDate());
    const QString yesterday = QtSettings::buildAgeText(QDate::currentDate().addDays(-1), QDate::currentDate());
    // The build may be of any age when the test runs. Today and yesterday can be compared in full;
    // for older builds only the ending is known.
    QVERIFY2(widgets.buildAge->text() == today || widgets.buildAge->text() == yesterday
                 || widgets.buildAge->text().endsWith(QLatin1String(" days ago")),
             qPrintable(widgets.buildAge->text()));
    // The expected text comes from the same Qt calls at run time, so it fits whatever machine runs
    // the test.
    QCOMPARE(widgets.system->text(), QStringLiteral("Running on %1 using %2 threads")
                                         .arg(QSysInfo::prettyProductName())
                                         .arg(QThread::idealThreadCount()));

    QCOMPARE(widgets.awardLabel->text(), QStringLiteral("Award:"));
    // The order matters as much as the names: the settings file stores the index, so Model=2 means
    // "Golden globe" and Model=5 "Laurel".
    QCOMPARE(itemsOf(*widgets.award), (QStringList{"Champions league", "Emmy", "Golden globe", "Grammy",
                                                   "Mtv award", "Laurel", "Skull", "World cup"}));
    QCOMPARE(widgets.filterLabel->text(), QStringLiteral("Filter:"));
    QCOMPARE(itemsOf(*widgets.filter), (QStringList{"No filter", "High dynamic range", "Half&half",
                                                    "Make it fun!", "Make it vortex", "Make it fire"}));

    checkLinkLabel(*widgets.tune, QStringLiteral("\u2669 \u266A Recommended tune \u266B \u266C"));

    QCOMPARE(widgets.buttons->orientation(), Qt::Horizontal);
    QCOMPARE(widgets.buttons->standardButtons(), QDialogButtonBox::Close);
    // Close and About; the latter is no standard button and so does not show up in the comparison
    // above.
    QCOMPARE(widgets.buttons->buttons().size(), 2);
    QVERIFY(!widgets.buttons->button(QDialogButtonBox::Close)->icon().isNull());
    QPushButton *about = aboutButton(*widgets.buttons);
    QVERIFY(about);
    // Qt emits rejected() for a NoRole button just as it does for Close, so the role alone does
    // not keep the dialog open. aboutIsModalAndKeepsSettingsOpen() checks that it stays.
    QCOMPARE(widgets.buttons->buttonRole(about), QDialogButtonBox::NoRole);
    QVERIFY(!about->icon().isNull());
}

// awardItem and filterItem are the combos' current indexes, award and filter the raw numbers the
// preview holds. They differ only where a combo has no such item: Model=9 gives item -1 but award
// 9.
void TestQtSettings::initialSelection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("awardItem");
    QTest::addColumn<int>("filterItem");
    QTest::addColumn<int>("award");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("visual");

    QTest::newRow("no file: Laurel, no filter") << QByteArray() << 5 << 0 << 5 << 0 << "QvVisualLaurel";
    QTest::newRow("stored choice") << QByteArray("[General]\nFilter=4\nModel=2\n") << 2 << 4 << 2 << 4
                                   << "QvVisualGlobe";
    QTest::newRow("last items") << QByteArray("[General]\nFilter=5\nModel=7\n") << 7 << 5 << 7 << 5
                                << "QvVisualWorld";
    QTest::newRow("award 9: no item, World cup") << QByteArray("[General]\nFilter=1\nModel=9\n") << -1 << 1 << 9
                                                 << 1 << "QvVisualWorld";
    QTest::newRow("award -1: no item, World cup") << QByteArray("[General]\nFilter=0\nModel=-1\n") << -1 << 0 << -1
                                                  << 0 << "QvVisualWorld";
    QTest::newRow("filter 6: no item") << QByteArray("[General]\nFilter=6\nModel=3\n") << 3 << -1 << 3 << 6
                                       << "QvVisualGrammy";
}

// The combos show the stored choice; one the combo cannot show leaves it
// without a current item and the preview keeps the raw index.
void TestQtSettings::initialSelection()
{
    QFETCH(QByteArray, file);
    QFETCH(int, awardItem);
    QFETCH(int, filterItem);
    QFETCH(int, award);
    QFETCH(int, filter);
    QFETCH(QString, visual);

    // The row with empty bytes writes no file at all, which tests the defaults.
    if (!file.isEmpty())
        writeSettings(file);
    QtSettings dialog;
    const SettingsWidgets widgets(dialog);
    QVERIFY(widgets.complete());
    QCOMPARE(widgets.award->currentIndex(), awardItem);
    QCOMPARE(widgets.filter->currentIndex(), filterItem);
    QCOMPARE(widgets.preview->award(), award);
    QCOMPARE(widgets.preview->filter(), filter);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The visual appears only after OpenGL has started, so this polls instead of checking once.
    QTRY_VERIFY(widgets.preview->visual());
    QCOMPARE(QString::fromLatin1(widgets.preview->visual()->metaObject()->className()), visual);
    // Checked again because building the visual must not move the selection or replace an
    // out-of-range award with a valid one.
    QCOMPARE(widgets.award->currentIndex(), awardItem);
    QCOMPARE(widgets.preview->award(), award);
}

void TestQtSettings::choicesRebuildOnlyOnAwardChange()
{
    QtSettings dialog;
    const SettingsWidgets widgets(dialog);
    QVERIFY(widgets.complete());
    // Presetting the combos built nothing: the view builds its visual at GL start.
    QVERIFY(!widgets.preview->visual());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(widgets.preview->visual());
    // A QPointer turns null when its object is deleted, which lets the test below detect the old
    // visual's end without touching freed memory.
    const QPointer<QvVisual> first = widgets.preview->visual();
    QCOMPARE(QString::fromLatin1(first->metaObject()->className()), QStringLiteral("QvVisualLaurel"));

    // Laurel, item 5, is already current, so the combo reports no change; the filter change after
    // it must reach the preview and leave the same visual in place.
    widgets.award->setCurrentIndex(5);
    widgets.filter->setCurrentIndex(3);
    QCOMPARE(widgets.preview->filter(), 3);
    QCOMPARE(widgets.preview->visual(), first.data());

    widgets.award->setCurrentIndex(6);
    QCOMPARE(widgets.preview->award(), 6);
    // No event loop has run since the award changed, so the old visual must have been deleted at
    // once rather than by deleteLater().
    QVERIFY(first.isNull());
    QCOMPARE(QString::fromLatin1(widgets.preview->visual()->metaObject()->className()),
             QStringLiteral("QvVisualSkull"));
    QVERIFY(!QFile::exists(settingsPath()));
}

// Only the dialog's destruction stores the choice, and the next dialog
// starts from it; an index the combo cannot show is written back unchanged.
void TestQtSettings::destructionWritesTheChoice()
{
    {
        // The braces decide when the dialog dies. close() only hides it, so there must still be no
        // file just before the block ends.
        QtSettings dialog;
        const SettingsWidgets widgets(dialog);
        QVERIFY(widgets.complete());
        widgets.award->setCurrentIndex(3);
        widgets.filter->setCurrentIndex(2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.close();
        QVERIFY(!QFile::exists(settingsPath()));
    }
    {
        const QSettings stored(settingsPath(), QSettings::IniFormat);
        // Keys of the [General] section appear without a prefix. Comparing the whole list also
        // shows that nothing else is stored.
        QCOMPARE(stored.allKeys(), (QStringList{"Filter", "Model"}));
        QCOMPARE(stored.value(QStringLiteral("Filter")).toInt(), 2);
        QCOMPARE(stored.value(QStringLiteral("Model")).toInt(), 3);
    }
    {
        const QtSettings dialog;
        const SettingsWidgets widgets(dialog);
        QCOMPARE(widgets.award->currentIndex(), 3);
        QCOMPARE(widgets.filter->currentIndex(), 2);
    }

    // Written only after the dialogs above are gone, as their destructors would overwrite it. Both
    // numbers lie beyond the combos' items; saving the combos' current index would turn them into
    // -1.
    writeSettings("[General]\nFilter=6\nModel=9\n");
    { const QtSettings dialog; }
    const QSettings stored(settingsPath(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("Filter")).toInt(), 6);
    QCOMPARE(stored.value(QStringLiteral("Model")).toInt(), 9);
}

void TestQtSettings::aboutIsModalAndKeepsSettingsOpen()
{
    QtSettings dialog;
    const SettingsWidgets widgets(dialog);
    QVERIFY(widgets.complete());
    QPushButton *about = aboutButton(*widgets.buttons);
    QVERIFY(about);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Runs inside the About dialog's own event loop; it only records, so that
    // the About dialog is always closed again and the click returns.
    QPointer<QWidget> modal;
    bool modalAbout = false;
    bool closedByEscape = false;
    // Has to be queued before the click: mouseClick() does not return until the About dialog's
    // modal loop ends, and that loop is what delivers this timer. The captured locals are
    // therefore still alive when it fires.
    QTimer::singleShot(0, this, [&] {
        modal = QApplication::activeModalWidget();
        if (modal) {
            modalAbout = qobject_cast<QtAbout *>(modal) && modal->parentWidget() == &dialog && modal->isModal();
            QTest::keyClick(modal, Qt::Key_Escape);
            closedByEscape = !modal->isVisible();
        }
        // Closes whatever Escape left open, including an About dialog that was not modal;
        // otherwise the click might not return.
        for (QtAbout *open : dialog.findChildren<QtAbout *>())
            open->close();
    });
    QTest::mouseClick(about, Qt::LeftButton);
    QVERIFY(modalAbout);
    QVERIFY(closedByEscape);
    // Deleted once its modal loop returned.
    QVERIFY(modal.isNull());
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.findChildren<QtAbout *>().isEmpty());
}

void TestQtSettings::aboutWidgets()
{
    QtAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QVERIFY(about.windowFlags().testFlag(Qt::WindowTitleHint));
    QVERIFY(about.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!about.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    auto *group = qobject_cast<QGroupBox *>(widgetAt(&about, 0, 0));
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral(" %1 ").arg(QCoreApplication::applicationName()));

    auto *author = qobject_cast<QLabel *>(widgetAt(group, 0, 0));
    auto *publication = qobject_cast<QLabel *>(widgetAt(group, 1, 0));
    auto *separator = qobject_cast<QFrame *>(widgetAt(group, 2, 0));
    auto *quotation = qobject_cast<QLabel *>(widgetAt(group, 3, 0));
    auto *attribution = qobject_cast<QLabel *>(widgetAt(group, 4, 0));
    // Checked together before the first use, as widgetAt and the casts return null for a missing
    // or different widget.
    QVERIFY(author && publication && separator && quotation && attribution);

    checkLinkLabel(*author, QString());
    QVERIFY(author->text().contains(QLatin1String("The Trophex project")));
    QCOMPARE(author->font().weight(), int(QFont::Bold));
    checkLinkLabel(*publication, QString());
    QCOMPARE(publication->font().weight(), int(QFont::Normal));

    QCOMPARE(separator->frameShape(), QFrame::HLine);
    QCOMPARE(separator->frameShadow(), QFrame::Sunken);

    const QStringList lines = quotation->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    // The quotation opens with a curly quote on its first line and closes with one on its second.
    QVERIFY(lines.first().startsWith(QChar(0x201C)));
    QVERIFY(lines.last().endsWith(QChar(0x201D)));
    QCOMPARE(quotation->alignment(), Qt::AlignCenter);
    QCOMPARE(quotation->font().style(), QFont::StyleItalic);
    QCOMPARE(attribution->text(), QStringLiteral("(Rudyard Kipling)"));
    QCOMPARE(attribution->alignment(), Qt::AlignCenter);
    QCOMPARE(attribution->font().style(), QFont::StyleNormal);

    auto *buttons = qobject_cast<QDialogButtonBox *>(widgetAt(&about, 1, 0));
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok);
    QVERIFY(!buttons->button(QDialogButtonBox::Ok)->icon().isNull());

    // Fixed at the size its layout asked for, so every text fits.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.size(), about.minimumSize());
    // expandedTo() takes the larger value per dimension, so equality means neither falls short:
    // 300x200 with a hint of 310x190 would give 310x200 and fail.
    QVERIFY(about.size().expandedTo(about.sizeHint()) == about.size());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Measured after show(), once the layout has given the labels their widths.
    for (const QLabel *label : {author, publication, quotation, attribution})
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    QCOMPARE(about.size(), about.minimumSize());

    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestQtSettings)
#include "tst_qtsettings.moc"
