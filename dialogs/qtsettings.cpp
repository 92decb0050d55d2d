/*
 * Lets the user pick an award and a filter, with the QtLaurel view as the one holder of both
 * choices. The combo boxes start from the view's values and pass each change back to it, whether
 * or not it can be drawn. Closing runs done(), which warns if the settings file cannot be written,
 * and the destructor then saves through the view. The two static helpers turn the compiler's date
 * into the build-age line.
 */
#include "qtsettings.h"

#include "qtabout.h"
#include "view/openglprobe.h"
#include "view/qtlaurel.h"
#include "view/settingslocation.h"
#include "visuals/awardtable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QSysInfo>
#include <QThread>

QtSettings::QtSettings(QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(tr("Settings"));

    auto *group = new QGroupBox(QLatin1Char(' ') + QCoreApplication::applicationName() + QLatin1Char(' '), this);
    // The macro gives the day this source file was compiled, so the age shown is that of this
    // file's last compilation.
    auto *buildAge = new QLabel(buildAgeText(compileDate(QStringLiteral(__DATE__)), QDate::currentDate()), group);
    auto *system = new QLabel(tr("Running on %1 using %2 threads")
                                  .arg(QSysInfo::prettyProductName(), QString::number(QThread::idealThreadCount())),
                              group);
    // A GL widget in the window makes Qt compose the whole window with
    // OpenGL, which would leave it black: without OpenGL the view only holds
    // the choice, outside the window.
    const bool openGL = OpenGLProbe::unavailableReason().isEmpty();
    if (openGL) {
        m_preview = new QtLaurel(group);
    } else {
        // Created without a parent, so the unique_ptr is its only owner. m_preview points to the
        // view in both cases, and the code below need not tell them apart.
        m_unshownPreview = std::make_unique<QtLaurel>();
        m_preview = m_unshownPreview.get();
    }

    auto *awardLabel = new QLabel(QStringLiteral("Award:"), group);
    auto *award = new QComboBox(group);
    // Rows are added in table order because the combo index itself is what the view takes as its
    // award: the third row is award 2. Sorting or filtering the entries would break that.
    for (const AwardTable::Row &row : AwardTable::awards)
        award->addItem(QString::fromLatin1(row.label));
    // Preset before connecting, so that building the dialog does not make the
    // preview load its award a second time.
    award->setCurrentIndex(m_preview->award());
    connect(award, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { m_preview->setAward(index); });

    auto *filterLabel = new QLabel(QStringLiteral("Filter:"), group);
    auto *filter = new QComboBox(group);
    // The same rule holds here: the index in this box is the filter number given to the view.
    for (const AwardTable::Row &row : AwardTable::filters)
        filter->addItem(QString::fromLatin1(row.label));
    filter->setCurrentIndex(m_preview->filter());
    connect(filter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { m_preview->setFilter(index); });

    auto *groupLayout = new QGridLayout(group);
    groupLayout->addWidget(buildAge, 0, 0, 1, 2);
    groupLayout->addWidget(system, 1, 0, 1, 2);
    // Without OpenGL the preview's place tells why; the choices still work.
    auto *noPreview = new QLabel(group);
    noPreview->setAlignment(Qt::AlignCenter);
    noPreview->setWordWrap(true);
    // Takes the view's minimum size, so the message claims at least the room the preview would
    // have had.
    noPreview->setMinimumSize(m_preview->minimumSizeHint());
    noPreview->hide();
    // Used both at once and later as a slot, so it captures the label pointer by value; a
    // reference to the local variable would dangle after the constructor.
    const auto showUnavailable = [this, noPreview](const QString &reason) {
        noPreview->setText(tr("OpenGL is not available, so there is no preview.\n%1").arg(reason));
        m_preview->hide();
        noPreview->show();
    };
    if (openGL) {
        groupLayout->addWidget(m_preview, 2, 0, 1, 2);
        // The probe may succeed and the view still fail later; the signal then swaps the message
        // in for the picture.
        connect(m_preview, &QtLaurel::unavailable, this, showUnavailable);
    } else {
        showUnavailable(m_preview->unavailableReason());
    }
    // Shares the preview's cell. Only one of the two is visible at a time, and a hidden widget
    // takes no room in the layout.
    groupLayout->addWidget(noPreview, 2, 0, 1, 2);
    groupLayout->addWidget(awardLabel, 3, 0);
    groupLayout->addWidget(award, 3, 1);
    groupLayout->addWidget(filterLabel, 4, 0);
    groupLayout->addWidget(filter, 4, 1);

    auto *tune = new QLabel(QStringLiteral("<a href=\"https://en.wikipedia.org/wiki/Pomp_and_Circumstance_Marches\">"
                                           "%1 %2 Recommended tune %3 %4</a>")
                                .arg(QChar(0x2669), QChar(0x266A), QChar(0x266B), QChar(0x266C)),
                            this);
    tune->setAlignment(Qt::AlignCenter);
    tune->setTextFormat(Qt::RichText);
    tune->setTextInteractionFlags(Qt::TextBrowserInteraction);
    tune->setOpenExternalLinks(true);

    // Only the two buttons' own clicks are connected: the box reports both
    // roles as rejected, and About must not close the dialog.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    auto *about = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), tr("About..."), buttons);
    buttons->addButton(about, QDialogButtonBox::NoRole);
    // exec() blocks until the dialog is closed, so the one on the stack lives long enough.
    connect(about, &QPushButton::clicked, this, [this] {
        QtAbout dialog(this);
        dialog.exec();
    });

    auto *layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0);
    layout->addWidget(tune, 1, 0);
    layout->addWidget(buttons, 2, 0);
}

// The body runs before the unique_ptr and the child widgets are destroyed, so the view still
// exists under either ownership. With the window going away, a failure can only be logged.
QtSettings::~QtSettings()
{
    if (!m_preview->saveSettings())
        qWarning("Trophex: the settings could not be saved to %s", qPrintable(m_preview->settingsFile()));
}

// Close button and window frame both arrive here, since closing a shown dialog rejects it and
// reject() calls done(). An empty failure text means the file can be written; otherwise the
// warning waits for the user, and the dialog closes all the same.
void QtSettings::done(int result)
{
    // The file is written when the dialog goes, after the event loop; a
    // failure can only be shown now, while the user is still here.
    const QString failure = SettingsLocation::writeFailure(m_preview->settingsFile());
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, tr("Settings not saved"),
                             tr("Your choice cannot be saved to %1: %2.")
                                 .arg(QDir::toNativeSeparators(m_preview->settingsFile()), failure));
    }
    QDialog::done(result);
}

QDate QtSettings::compileDate(const QString &text)
{
    static const QStringList months = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    // A one-digit day leaves two spaces, as in "Mar  5"; simplified() makes them one, since
    // split() would otherwise yield an empty fourth field.
    const QStringList fields = text.simplified().split(QLatin1Char(' '));
    if (fields.size() != 3)
        return QDate();
    bool dayOk = false;
    bool yearOk = false;
    // indexOf gives -1 for an unknown name, so 0 marks a bad month, while "May" at index 4 becomes
    // 5.
    const int month = months.indexOf(fields.at(0)) + 1;
    const int day = fields.at(1).toInt(&dayOk);
    const int year = fields.at(2).toInt(&yearOk);
    if (month == 0 || !dayOk || !yearOk)
        return QDate();
    // A day the month does not have, such as 31 February, also yields an invalid date.
    return QDate(year, month, day);
}

QString QtSettings::buildAgeText(const QDate &buildDate, const QDate &today)
{
    const QString date = QLocale().toString(buildDate, QStringLiteral("dddd, d MMMM yyyy"));
    // Day numbers run on across months and years: from 28 February to 1 March is 1 in a common
    // year, and so "yesterday".
    const qint64 days = today.toJulianDay() - buildDate.toJulianDay();
    if (days == 0)
        return tr("Built today, %1").arg(date);
    if (days == 1)
        return tr("Built yesterday, %1").arg(date);
    return tr("Built on %1, %2 days ago").arg(date, QString::number(days));
}
