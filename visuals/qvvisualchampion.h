#ifndef QVVISUALCHAMPION_H
#define QVVISUALCHAMPION_H

#include "awardtable.h"
#include "qvvisual.h"

// The Champions league cup: silver all over, no plinth and no texture, upright.
class QvVisualChampion : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualChampion(QtLaurel *view) : QvVisual(view, AwardTable::awards[0]) {}
};

#endif
