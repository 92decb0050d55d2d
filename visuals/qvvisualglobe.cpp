/*
 * Names the globe model, its shader and a texture also called globe, with material 6, scale 0.3
 * and a -90 tilt.
 */
#include "qvvisualglobe.h"

#include <QCoreApplication>

QvVisualGlobe::QvVisualGlobe(QtLaurel *view)
    : QvVisual(view)
{
    m_logFile = QCoreApplication::applicationDirPath() + QStringLiteral("/VisualGlobe.log");
    m_modelName = QStringLiteral("globe");
    m_fragmentShaderFile = QStringLiteral(":/shader/fragmentglobe.glsl");
    m_textureName = QStringLiteral("globe");
    m_materialIndex = 6;
    m_scale = 0.3f;
    m_tilt = -90.0;
}
