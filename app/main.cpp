#include "dialogs/qtsettings.h"
#include "qtmain.h"
#include "qtpreview.h"
#include "savermode.h"

#include <QApplication>
#include <QList>
#include <QScreen>
#include <QSharedPointer>
#include <QTextStream>

#include <memory>

namespace {

int runSaver(QApplication &application)
{
    QList<QSharedPointer<QtMain>> views;
    for (QScreen *screen : QGuiApplication::screens()) {
        views.append(QSharedPointer<QtMain>::create());
        views.last()->setGeometry(screen->geometry());
        views.last()->showFullScreen();
    }
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const SaverMode mode = saverMode(arguments);

    if (mode == SaverMode::Preview) {
        if (arguments.size() < 3) {
            QTextStream(stderr) << "usage: " << QCoreApplication::applicationName()
                                << " /p <decimal handle of the host window>\n";
            return 2;
        }
        const auto preview = std::make_unique<QtPreview>(arguments.at(2));
        preview->show();
        return application.exec();
    }
    if (mode == SaverMode::Saver)
        return runSaver(application);

    const auto settings = std::make_unique<QtSettings>();
    settings->show();
    return application.exec();
}
