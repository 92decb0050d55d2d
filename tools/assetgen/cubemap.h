#ifndef CUBEMAP_H
#define CUBEMAP_H

#include <QImage>

// The environment the metals reflect, as a 900 x 680 horizontal cross.
namespace cubemap {

// Every face pixel is shaded from its direction, so the faces meet without
// seams; the cross's unused areas stay black.
QImage make();

} // namespace cubemap

#endif
