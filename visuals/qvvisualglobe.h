#ifndef QVVISUALGLOBE_H
#define QVVISUALGLOBE_H

#include "awardtable.h"
#include "qvvisual.h"

// The Golden globe on a textured foot.
class QvVisualGlobe : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualGlobe(QtLaurel *view) : QvVisual(view, AwardTable::awards[2]) {}
};

#endif
