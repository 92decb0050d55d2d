/*
 * Finds out by a trial whether an OpenGL context can be made, and keeps Qt's own warning as the
 * reason if not. Both message handlers here share previousHandler, which holds whatever handler
 * the latest installation replaced.
 */
#include "openglprobe.h"

#include <QOpenGLContext>
#include <QStringList>
#include <QTextStream>

namespace {

// Set only while probe() runs, as it points to a local list there.
QStringList *capturedWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (capturedWarnings && type == QtWarningMsg)
        capturedWarnings->append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
}

// Qt repeats these for every view and every attempt to show a frame.
bool isContextFailure(const QString &message)
{
    return message.contains(QLatin1String("OpenGL")) || message.contains(QLatin1String("neither GLX nor EGL"))
            || message.contains(QLatin1String("composeAndFlush")) || message.contains(QLatin1String("makeCurrent"));
}

void dropContextFailures(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isContextFailure(message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

QString probe()
{
    QStringList warnings;
    capturedWarnings = &warnings;
    previousHandler = qInstallMessageHandler(capture);
    QOpenGLContext context;
    const bool works = context.create();
    // The handler is put back before the list it fills goes out of scope.
    qInstallMessageHandler(previousHandler);
    capturedWarnings = nullptr;
    if (works)
        return QString();
    // Qt prefixes its reason with the class that failed.
    QString reason = warnings.isEmpty() ? QStringLiteral("no OpenGL context could be made") : warnings.first();
    // "QThing: no display" becomes "no display", while "could not load: x" stays whole because of
    // the spaces before its colon.
    const int colon = reason.indexOf(QLatin1String(": "));
    if (colon > 0 && !reason.left(colon).contains(QLatin1Char(' ')))
        reason = reason.mid(colon + 2);
    return reason;
}

} // namespace

QString OpenGLProbe::unavailableReason()
{
    // The static runs the trial once per process; later calls return the same answer.
    static const QString reason = probe();
    return reason;
}

void OpenGLProbe::reportUnavailable(const QString &reason)
{
    // The guard also protects the handler chain: a second installation would make previousHandler
    // point to dropContextFailures itself, which would then call itself without end.
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    QTextStream(stderr) << "Trophex: OpenGL is not available: " << reason << ". The view stays black.\n";
    previousHandler = qInstallMessageHandler(dropContextFailures);
}
