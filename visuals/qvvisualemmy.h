#ifndef QVVISUALEMMY_H
#define QVVISUALEMMY_H

#include "qvvisual.h"

// The Emmy statuette on a red plinth band.
class QvVisualEmmy : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualEmmy(QtLaurel *view);
};

#endif
