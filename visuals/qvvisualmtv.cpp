/*
 * Gives the mtv model its carbon texture, material 8 and a speed of 0.02, a full turn in 18000
 * time units.
 */
#include "qvvisualmtv.h"

#include <QCoreApplication>

QvVisualMtv::QvVisualMtv(QtLaurel *view)
    : QvVisual(view)
{
    m_logFile = QCoreApplication::applicationDirPath() + QStringLiteral("/VisualMtv.log");
    m_modelName = QStringLiteral("mtv");
    m_fragmentShaderFile = QStringLiteral(":/shader/fragmentmtv.glsl");
    m_textureName = QStringLiteral("carbon");
    m_materialIndex = 8;
    m_scale = 0.025f;
    m_tilt = -90.0;
    m_speed = 0.02;
}
