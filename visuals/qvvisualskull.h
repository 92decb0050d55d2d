#ifndef QVVISUALSKULL_H
#define QVVISUALSKULL_H

#include "qvvisual.h"

// The skull, textured with bone all over under a white colour material.
class QvVisualSkull : public QvVisual
{
    Q_OBJECT

public:
    explicit QvVisualSkull(QtLaurel *view);
    void initialize() override;
    void draw() override;
};

#endif
