/*
 * Names the emmy model, its shader and the red texture, with material 6, scale 0.03 and a tilt of
 * -90.
 */
#include "qvvisualemmy.h"

#include <QCoreApplication>

QvVisualEmmy::QvVisualEmmy(QtLaurel *view)
    : QvVisual(view)
{
    m_logFile = QCoreApplication::applicationDirPath() + QStringLiteral("/VisualEmmy.log");
    m_modelName = QStringLiteral("emmy");
    m_fragmentShaderFile = QStringLiteral(":/shader/fragmentemmy.glsl");
    m_textureName = QStringLiteral("red");
    m_materialIndex = 6;
    m_scale = 0.03f;
    m_tilt = -90.0;
}
