#include "qtpreview.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdlib>

QtPreview::QtPreview(const QString &hostWindow, QWidget *parent)
    : QtPreview(HostWindow::Handle(hostWindow.toLongLong(nullptr, 10)), parent)
{
}

QtPreview::QtPreview(HostWindow::Handle hostWindow, QWidget *parent)
    : QtLaurel(parent)
    , m_hostWindow(hostWindow)
{
    setWindowFlags(Qt::FramelessWindowHint);
    m_attached = attach();
    connect(this, &QOpenGLWidget::aboutToCompose, this, &QtPreview::endIfHostIsGone);
}

bool QtPreview::attach()
{
    const bool attached = HostWindow::setParent(winId(), m_hostWindow);
    // Watch before reading the size, so that no change falls between the two.
    HostWindow::watch(m_hostWindow);
    QSize size;
    if (!HostWindow::clientSize(m_hostWindow, &size))
        size = sizeHint();
    move(0, 0);
    resize(size);
    return attached;
}

void QtPreview::followHost()
{
    QSize size;
    bool gone = false;
    HostWindow::takeChanges(m_hostWindow, &size, &gone);
    if (gone && !m_hostMissing)
        QCoreApplication::exit(0);
    else if (size.isValid() && !size.isEmpty() && size != this->size())
        // Qt keeps a reparented window's position in screen coordinates and
        // would move it by the host's offset on a plain resize.
        setGeometry(QRect(QPoint(0, 0), size));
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
    // A host window that came late: take our place in it now.
    if (!m_attached)
        m_attached = attach();
    startTimer(1000);
}

void QtPreview::timerEvent(QTimerEvent *event)
{
    QtLaurel::timerEvent(event);
    followHost();
    if (!HostWindow::isWindow(m_hostWindow))
        QCoreApplication::exit(m_hostMissing ? noHostExitCode : 0);
}
