/*
 * Gives the world model its steel texture, material 6, scale 0.03 and speed 0.02, which is 20
 * degrees per 1000 time units.
 */
#include "qvvisualworld.h"

#include <QCoreApplication>

QvVisualWorld::QvVisualWorld(QtLaurel *view)
    : QvVisual(view)
{
    m_logFile = QCoreApplication::applicationDirPath() + QStringLiteral("/VisualWorld.log");
    m_modelName = QStringLiteral("world");
    m_fragmentShaderFile = QStringLiteral(":/shader/fragmentworld.glsl");
    m_textureName = QStringLiteral("steel");
    m_materialIndex = 6;
    m_scale = 0.03f;
    m_tilt = -90.0;
    m_speed = 0.02;
}
