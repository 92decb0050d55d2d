#ifndef QVVISUALLAUREL_H
#define QVVISUALLAUREL_H

#include "awardtable.h"
#include "qvvisual.h"

// The Laurel trophy on a wooden plinth.
class QvVisualLaurel : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualLaurel(QtLaurel *view) : QvVisual(view, AwardTable::awards[5]) {}
};

#endif
