#ifndef HOSTWINDOW_H
#define HOSTWINDOW_H

#include <QSize>
#include <qwindowdefs.h>
#include <QtGlobal>

// The window calls preview mode needs from the platform: Win32's SetParent,
// GetClientRect and IsWindow, and their X11 equivalents on Linux.
namespace HostWindow {

// A native window handle, as the screen-saver host passes it in decimal.
using Handle = quint64;

// Makes child a child window of parent, at its top-left corner.
bool setParent(WId child, Handle parent);

// The size of the window's client area; false if it cannot be read.
bool clientSize(Handle window, QSize *size);

// Whether the handle names an existing window.
bool isWindow(Handle window);

} // namespace HostWindow

#endif
