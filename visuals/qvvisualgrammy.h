#ifndef QVVISUALGRAMMY_H
#define QVVISUALGRAMMY_H

#include "awardtable.h"
#include "qvvisual.h"

// The Grammy gramophone on its printed base.
class QvVisualGrammy : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualGrammy(QtLaurel *view) : QvVisual(view, AwardTable::awards[3]) {}
};

#endif
