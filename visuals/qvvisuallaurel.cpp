/*
 * Gives the laurel its wood texture, material 6 and a speed of 0.03, a full turn in 12000 units of
 * frame time.
 */
#include "qvvisuallaurel.h"

#include <QCoreApplication>

QvVisualLaurel::QvVisualLaurel(QtLaurel *view)
    : QvVisual(view)
{
    m_logFile = QCoreApplication::applicationDirPath() + QStringLiteral("/VisualLaurel.log");
    m_modelName = QStringLiteral("laurel");
    m_fragmentShaderFile = QStringLiteral(":/shader/fragmentlaurel.glsl");
    m_textureName = QStringLiteral("wood");
    m_materialIndex = 6;
    m_scale = 0.05f;
    m_tilt = -90.0;
    m_speed = 0.03;
}
