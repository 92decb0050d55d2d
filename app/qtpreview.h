#ifndef QTPREVIEW_H
#define QTPREVIEW_H

#include "host/hostwindow.h"
#include "view/qtlaurel.h"

// The small preview the screen-saver host shows inside a window of its own;
// it ends the program once that window is gone.
class QtPreview : public QtLaurel
{
    Q_OBJECT

public:
    explicit QtPreview(const QString &hostWindow, QWidget *parent = nullptr);

    // How long showEvent waits for a host window that does not exist yet.
    static constexpr int hostWaitMs = 3000;
    // Exit code when the host window never appears.
    static constexpr int noHostExitCode = 1;

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void endIfHostIsGone();

    HostWindow::Handle m_hostWindow;
    bool m_hostMissing = false;
};

#endif
