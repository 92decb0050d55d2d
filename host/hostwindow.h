#ifndef HOSTWINDOW_H
#define HOSTWINDOW_H

#include <QSize>
#include <qwindowdefs.h>
#include <QtGlobal>

// The window calls preview mode needs from the platform: Win32's SetParent,
// GetClientRect and IsWindow, and their X11 equivalents on Linux; and
// following the host's window as it changes.
namespace HostWindow {

// A native window handle, as the screen-saver host passes it in decimal.
using Handle = quint64;

// Makes child a child window of parent, at its top-left corner.
bool setParent(WId child, Handle parent);

// The size of the window's client area; false if it cannot be read.
bool clientSize(Handle window, QSize *size);

// Whether the handle names an existing window.
bool isWindow(Handle window);

// Asks to hear of the window's size changes and its end; hosts resize their
// windows without telling the windows inside.
bool watch(Handle window);

// What happened to a watched window since the last call: its newest size,
// if it changed, and whether it is gone. Never blocks.
void takeChanges(Handle window, QSize *newSize, bool *gone);

} // namespace HostWindow

#endif
