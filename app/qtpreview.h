#ifndef QTPREVIEW_H
#define QTPREVIEW_H

#include "host/hostwindow.h"
#include "view/qtlaurel.h"

// The view a screen-saver host shows inside a window of its own: the small
// preview, or the whole screen of a Linux host. It fills that window as it
// changes size and ends the program once the window is gone.
class QtPreview : public QtLaurel
{
    Q_OBJECT

public:
    explicit QtPreview(const QString &hostWindow, QWidget *parent = nullptr);
    explicit QtPreview(HostWindow::Handle hostWindow, QWidget *parent = nullptr);

    // How long showEvent waits for a host window that does not exist yet.
    static constexpr int hostWaitMs = 3000;
    // Exit code when the host window never appears.
    static constexpr int noHostExitCode = 1;

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void endIfHostIsGone();
    void followHost();
    bool attach();

    HostWindow::Handle m_hostWindow;
    bool m_hostMissing = false;
    bool m_attached = false;
};

#endif
