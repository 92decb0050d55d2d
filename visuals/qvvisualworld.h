#ifndef QVVISUALWORLD_H
#define QVVISUALWORLD_H

#include "awardtable.h"
#include "qvvisual.h"

// The World cup with its two steel bands.
class QvVisualWorld : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualWorld(QtLaurel *view) : QvVisual(view, AwardTable::awards[7]) {}
};

#endif
