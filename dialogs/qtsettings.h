#ifndef QTSETTINGS_H
#define QTSETTINGS_H

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class QtLaurel;

// The settings window: award and filter choice with a live preview, kept in
// the settings file when the dialog goes.
class QtSettings : public QDialog
{
    Q_OBJECT

public:
    explicit QtSettings(QWidget *parent = nullptr);
    ~QtSettings() override;

    // The date in the compiler's "Mmm dd yyyy" text (day padded with a
    // space); an invalid date when the text is not of that form.
    static QDate compileDate(const QString &text);
    static QString buildAgeText(const QDate &buildDate, const QDate &today);

protected:
    void done(int result) override;

private:
    QtLaurel *m_preview;
    // Owns the view when it cannot be shown; otherwise the dialog's tree does.
    std::unique_ptr<QtLaurel> m_unshownPreview;
};

#endif
