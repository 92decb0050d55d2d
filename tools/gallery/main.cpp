// Renders one award with one colour filter into a PNG through the program's
// own scene view, shown off screen under the running X server.
#include "view/qtlaurel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTextStream>
#include <QThread>

namespace {

// The view takes its choice from the settings file beside the executable at
// construction; a file of our own, removed at once, selects the award before
// the view's GL initialisation builds the visual.
void chooseAward(const QString &settingsFile, int award, int filter)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Filter"), filter);
    settings.setValue(QStringLiteral("Model"), award);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a Trophex award into a PNG file."));
    parser.addHelpOption();
    const QCommandLineOption awardOption(QStringLiteral("award"), QStringLiteral("Award index 0..7."),
                                         QStringLiteral("index"), QStringLiteral("5"));
    const QCommandLineOption filterOption(QStringLiteral("filter"), QStringLiteral("Filter index 0..5."),
                                          QStringLiteral("index"), QStringLiteral("0"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Picture size WxH."),
                                        QStringLiteral("size"), QStringLiteral("480x360"));
    const QCommandLineOption timeOption(QStringLiteral("time"),
                                        QStringLiteral("Earliest frame time in ms; the view runs on its own clock."),
                                        QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({awardOption, filterOption, sizeOption, timeOption});
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write."));
    parser.process(app);
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    if (parser.positionalArguments().size() != 1 || size.size() != 2)
        parser.showHelp(1);

    const QString settingsFile = QCoreApplication::applicationDirPath() + QStringLiteral("/Trophex.ini");
    if (QFile::exists(settingsFile)) {
        QTextStream(stderr) << settingsFile << " exists; remove it first\n";
        return 1;
    }
    chooseAward(settingsFile, parser.value(awardOption).toInt(), parser.value(filterOption).toInt());
    QtLaurel view;
    QFile::remove(settingsFile);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size.at(0).toInt(), size.at(1).toInt());
    view.show();

    const double time = parser.value(timeOption).toDouble();
    QImage image = view.grabFramebuffer();
    if (view.frameTime() < time) {
        QThread::msleep(static_cast<unsigned long>(time - view.frameTime()));
        image = view.grabFramebuffer();
    }
    if (image.isNull() || !image.save(parser.positionalArguments().constFirst())) {
        QTextStream(stderr) << "no picture written\n";
        return 1;
    }
    QTextStream(stdout) << "frame time " << view.frameTime() << " ms\n";
    return 0;
}
