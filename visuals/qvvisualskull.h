#ifndef QVVISUALSKULL_H
#define QVVISUALSKULL_H

#include "awardtable.h"
#include "qvvisual.h"

// The skull, textured with bone all over under a white colour material.
class QvVisualSkull : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualSkull(QtLaurel *view) : QvVisual(view, AwardTable::awards[6]) {}
};

#endif
