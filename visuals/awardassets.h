#ifndef AWARDASSETS_H
#define AWARDASSETS_H

#include "mesh/qvstl.h"

#include <QImage>
#include <QString>

// What one award takes from the bundle before any GL work: its mesh as arrays
// and its texture decoded. Reading needs no context, so a view reads its first
// award on a worker thread while its window and GL context come up.
struct AwardAssets
{
    QString model;
    QString texture;
    QvStl::Arrays mesh;
    // Already in the layout the GL upload takes; null without a texture.
    QImage textureImage;

    // ":/model/<model>.stl" with its ".buf", and ":/texture/<texture>.png"
    // unless `texture` is empty.
    static AwardAssets read(const QString &model, const QString &texture);
};

#endif
