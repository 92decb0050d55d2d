#ifndef QVVISUALEMMY_H
#define QVVISUALEMMY_H

#include "awardtable.h"
#include "qvvisual.h"

// The Emmy statuette on a red plinth band.
class QvVisualEmmy : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualEmmy(QtLaurel *view) : QvVisual(view, AwardTable::awards[1]) {}
};

#endif
