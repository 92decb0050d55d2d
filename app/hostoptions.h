#ifndef HOSTOPTIONS_H
#define HOSTOPTIONS_H

#include "host/hostwindow.h"

#include <QString>
#include <QStringList>

// The options Linux screen-saver hosts pass (XScreenSaver's conventions:
// -root, -window-id <id>, -window; one or two dashes alike), and the
// per-run choice of award and filter.
struct HostOptions
{
    enum class Action {
        NotHost,  // no host option: the Windows switches decide
        Embed,    // draw inside the host's window
        Root,     // -root without a host window: draw on the screen's root window
        Window,   // a top-level window of our own
        Help,
        Version,
        Error,
    };

    Action action = Action::NotHost;
    HostWindow::Handle window = 0;
    int award = -1;   // -1: as the settings file says
    int filter = -1;
    QString error;    // the one line to print for Action::Error
};

// Reads the arguments (the program path first). Host options are taken when
// the first argument is one; environment is XSCREENSAVER_WINDOW's value.
HostOptions parseHostOptions(const QStringList &arguments, const QString &hostWindowVariable);

// A window id as hosts write it: hexadecimal with 0x, or decimal.
bool parseWindowId(const QString &text, HostWindow::Handle *window);

QString hostUsage(const QString &program, const QString &settingsFile);

#endif
