#ifndef SHOWNVIEW_H
#define SHOWNVIEW_H

#include "view/qtlaurel.h"

namespace TestSupport {

// Shows a view off screen at the given size and draws a first frame, which
// runs its GL initialisation; grabFrame then draws through it.
inline bool showOffscreen(QtLaurel &view, const QSize &size)
{
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.show();
    return !view.grabFrame(0.0).isNull() && view.visual();
}

} // namespace TestSupport

#endif
