#include "qtmain.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>

QtMain::QtMain(QWidget *parent)
    : QtLaurel(parent)
{
    setCursor(QCursor(Qt::BlankCursor));
    setMouseTracking(true);
}

void QtMain::mousePressEvent(QMouseEvent *event)
{
    QtLaurel::mousePressEvent(event);
    QCoreApplication::quit();
}

void QtMain::mouseMoveEvent(QMouseEvent *event)
{
    QtLaurel::mouseMoveEvent(event);
    // A bumped desk or a settling pointer sends a few moves; only the
    // twelfth on one view counts as the user coming back.
    if (m_mouseMoves++ > 10)
        QCoreApplication::quit();
}

void QtMain::keyPressEvent(QKeyEvent *event)
{
    QtLaurel::keyPressEvent(event);
    if (event->key() == Qt::Key_S)
        QGuiApplication::clipboard()->setImage(grabFramebuffer(), QClipboard::Clipboard);
    else
        QCoreApplication::quit();
}
