#include "qtpreview.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdlib>

QtPreview::QtPreview(const QString &hostWindow, QWidget *parent)
    : QtLaurel(parent)
    , m_hostWindow(HostWindow::Handle(hostWindow.toLongLong(nullptr, 10)))
{
    setWindowFlags(Qt::FramelessWindowHint);
    HostWindow::setParent(winId(), m_hostWindow);
    QSize size;
    if (!HostWindow::clientSize(m_hostWindow, &size))
        size = sizeHint();
    move(0, 0);
    resize(size);
    connect(this, &QOpenGLWidget::aboutToCompose, this, &QtPreview::endIfHostIsGone);
}

void QtPreview::endIfHostIsGone()
{
    // The host's window takes ours with it. Showing a frame into the destroyed
    // window makes Mesa's software renderer write into a freed back buffer, so
    // once the host is gone the preview ends before showing anything more; it
    // holds nothing that needs saving.
    if (!m_hostMissing && !HostWindow::isWindow(m_hostWindow))
        std::_Exit(0);
}

void QtPreview::showEvent(QShowEvent *event)
{
    QtLaurel::showEvent(event);
    // The host may create its window a moment after starting us, but a
    // handle that never names a window must not hang the program.
    for (int waited = 0; !HostWindow::isWindow(m_hostWindow); waited += 500) {
        if (waited >= hostWaitMs) {
            m_hostMissing = true;
            // The event loop has not started yet; end it as soon as it does.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(noHostExitCode); }, Qt::QueuedConnection);
            return;
        }
        QThread::msleep(500);
    }
    startTimer(1000);
}

void QtPreview::timerEvent(QTimerEvent *event)
{
    QtLaurel::timerEvent(event);
    if (!HostWindow::isWindow(m_hostWindow))
        QCoreApplication::exit(m_hostMissing ? noHostExitCode : 0);
}
