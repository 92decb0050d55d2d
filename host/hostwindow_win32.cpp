/*
 * Maps the HostWindow calls onto Win32 and keeps no state: each call asks the system afresh, and
 * takeChanges() polls.
 */
#include "hostwindow.h"

#include <windows.h>

namespace {

HWND toHwnd(HostWindow::Handle window)
{
    return reinterpret_cast<HWND>(static_cast<quintptr>(window));
}

} // namespace

bool HostWindow::setParent(WId child, Handle parent)
{
    return SetParent(reinterpret_cast<HWND>(child), toHwnd(parent)) != nullptr;
}

bool HostWindow::clientSize(Handle window, QSize *size)
{
    RECT rect;
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    if (!GetClientRect(toHwnd(window), &rect))
        return false;
    *size = QSize(rect.right, rect.bottom);
    return true;
}

bool HostWindow::isWindow(Handle window)
{
    return IsWindow(toHwnd(window)) != FALSE;
}

bool HostWindow::watch(Handle window)
{
    // Win32 tells only the window's own procedure; takeChanges asks instead.
    return isWindow(window);
}

void HostWindow::takeChanges(Handle window, QSize *newSize, bool *gone)
{
    *gone = !isWindow(window);
    // Sets the size on every successful call, changed or not.
    QSize size;
    if (!*gone && clientSize(window, &size))
        *newSize = size;
}
