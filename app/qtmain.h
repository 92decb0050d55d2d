#ifndef QTMAIN_H
#define QTMAIN_H

#include "view/qtlaurel.h"

// The full-screen saver view: ends the program on a key other than S, a
// mouse press, or sustained mouse movement.
class QtMain : public QtLaurel
{
    Q_OBJECT

public:
    explicit QtMain(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_mouseMoves = 0;
};

#endif
