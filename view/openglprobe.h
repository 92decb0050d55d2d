#ifndef OPENGLPROBE_H
#define OPENGLPROBE_H

#include <QString>

// Whether this process can draw with OpenGL at all. Without it the views
// stay black: the user is told once, and Qt's repeated complaints about
// contexts it cannot make are kept off the terminal.
namespace OpenGLProbe {

// Empty when a context can be made; otherwise why not, in Qt's words where
// it gives them. Probed once per process, after the application object.
QString unavailableReason();

// Prints the one line that says OpenGL is missing and why, once per process.
void reportUnavailable(const QString &reason);

} // namespace OpenGLProbe

#endif
