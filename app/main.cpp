/*
 * Starts the program in one of its forms: a printed answer, a view for a Linux host, a preview,
 * the full-screen saver or the settings dialog. Host options are examined first, and only if there
 * are none does the Windows switch decide. Each form that opens windows creates them after the
 * QApplication, runs the event loop and returns its exit code from main.
 */
#include "dialogs/qtsettings.h"
#include "host/terminationsignal.h"
#include "hostoptions.h"
#include "qtmain.h"
#include "qtpreview.h"
#include "savermode.h"
#include "view/settingslocation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QList>
#include <QScreen>
#include <QSharedPointer>
#include <QShortcut>
#include <QTextStream>

#include <memory>

namespace {

// Covers each screen with a view of its own. They share one event loop, so a view that quits the
// application ends them all.
int runSaver(QApplication &application)
{
    QList<QSharedPointer<QtMain>> views;
    for (QScreen *screen : QGuiApplication::screens()) {
        views.append(QSharedPointer<QtMain>::create());
        // Placed on its screen first, because full screen fills the screen the window is on.
        views.last()->setGeometry(screen->geometry());
        views.last()->showFullScreen();
    }
    return application.exec();
}

// The Linux hosts' ways in: inside the host's window, on the root window, or
// in a window of its own. The host decides when to stop, so input never ends
// these views.
int runForHost(QApplication &application, const HostOptions &options)
{
    std::unique_ptr<QtLaurel> view;
    if (options.action == HostOptions::Action::Embed) {
        // Takes the handle already parsed; the constructor for a string would read decimal only.
        view = std::make_unique<QtPreview>(options.window);
    } else if (options.action == HostOptions::Action::Root) {
        // Qt cannot make a GL context on a window it did not create, so the
        // nearest thing to the root window: an undecorated window covering
        // it, below every other window, as a desktop background is.
        view = std::make_unique<QtLaurel>();
        view->setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint | Qt::WindowStaysOnBottomHint);
        QScreen *screen = QGuiApplication::primaryScreen();
        view->setGeometry(screen->virtualGeometry());
        QtLaurel *rootView = view.get();
        // With the view as context object, the connection ends when the view is destroyed and the
        // captured pointer is never used after that.
        QObject::connect(screen, &QScreen::virtualGeometryChanged, rootView,
                         [rootView](const QRect &geometry) { rootView->setGeometry(geometry); });
    } else {
        view = std::make_unique<QtLaurel>();
        view->setWindowTitle(QCoreApplication::applicationName());
        view->resize(800, 600);
        auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), view.get());
        QObject::connect(close, &QShortcut::activated, view.get(), &QWidget::close);
    }
    // -1 means the option was not given and leaves the view's choice alone; 0 is a valid index,
    // hence the comparison.
    if (options.award >= 0)
        view->setAward(options.award);
    if (options.filter >= 0)
        view->setFilter(options.filter);
    view->show();
    // Bypassing the window manager also means that it does not stack this window, so it is lowered
    // by hand once shown.
    if (options.action == HostOptions::Action::Root)
        view->lower();
    return application.exec();
}

// --help, --version and mistakes need no display.
int answerWithoutDisplay(int argc, char *argv[], const HostOptions &options)
{
    // applicationFilePath needs an application object, and this kind works without a display.
    const QCoreApplication application(argc, argv);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString settingsFile = QDir::toNativeSeparators(SettingsLocation::current().file);
    if (options.action == HostOptions::Action::Version) {
        QTextStream(stdout) << "Trophex " << TROPHEX_VERSION << '\n';
        return 0;
    }
    if (options.action == HostOptions::Action::Help) {
        QTextStream(stdout) << hostUsage(program, settingsFile);
        return 0;
    }
    QTextStream(stderr) << program << ": " << options.error << "\n\n" << hostUsage(program, settingsFile);
    // Differs from the 1 that QtPreview uses when no host window appears.
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    // Parsed before the QApplication exists, since creating that can already fail where there is
    // no display.
    const HostOptions host = parseHostOptions(rawArguments, qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    if (host.action == HostOptions::Action::Help || host.action == HostOptions::Action::Version
        || host.action == HostOptions::Action::Error)
        return answerWithoutDisplay(argc, argv, host);

    QApplication application(argc, argv);
    if (host.action != HostOptions::Action::NotHost) {
        quitOnTerminationSignal();
        return runForHost(application, host);
    }

    // Asked of Qt again, which has taken out the options it handles itself.
    const QStringList arguments = QCoreApplication::arguments();
    const SaverMode mode = saverMode(arguments);
    if (mode == SaverMode::Preview) {
        // The handle must be an argument of its own: "/p:1234" alone selects the preview but ends
        // here.
        if (arguments.size() < 3) {
            QTextStream(stderr) << "usage: " << QCoreApplication::applicationName()
                                << " /p <decimal handle of the host window>\n";
            return 2;
        }
        quitOnTerminationSignal();
        const auto preview = std::make_unique<QtPreview>(arguments.at(2));
        preview->show();
        return application.exec();
    }
    if (mode == SaverMode::Saver) {
        quitOnTerminationSignal();
        return runSaver(application);
    }

    // Declared after the application and so destroyed before it, as widgets must be.
    const auto settings = std::make_unique<QtSettings>();
    settings->show();
    return application.exec();
}
