#ifndef QVVISUALMTV_H
#define QVVISUALMTV_H

#include "awardtable.h"
#include "qvvisual.h"

// The Mtv astronaut on a carbon plinth with tin plates.
class QvVisualMtv : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualMtv(QtLaurel *view) : QvVisual(view, AwardTable::awards[4]) {}
};

#endif
