#ifndef QVVISUALLAUREL_H
#define QVVISUALLAUREL_H

#include "qvvisual.h"

// The Laurel trophy on a wooden plinth.
class QvVisualLaurel : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualLaurel(QtLaurel *view);
};

#endif
