#ifndef QTABOUT_H
#define QTABOUT_H

#include <QDialog>

// The fixed-size credits dialog that the settings dialog opens modally.
class QtAbout : public QDialog
{
    Q_OBJECT

public:
    explicit QtAbout(QWidget *parent = nullptr);
};

#endif
