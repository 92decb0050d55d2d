#ifndef QVVISUALWORLD_H
#define QVVISUALWORLD_H

#include "qvvisual.h"

// The World cup with its two steel bands.
class QvVisualWorld : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualWorld(QtLaurel *view);
};

#endif
