/*
 * Names the grammy model, shader and texture, with material 6, a scale of 0.04 and a tilt of -90
 * degrees.
 */
#include "qvvisualgrammy.h"

#include <QCoreApplication>

QvVisualGrammy::QvVisualGrammy(QtLaurel *view)
    : QvVisual(view)
{
    m_logFile = QCoreApplication::applicationDirPath() + QStringLiteral("/VisualGrammy.log");
    m_modelName = QStringLiteral("grammy");
    m_fragmentShaderFile = QStringLiteral(":/shader/fragmentgrammy.glsl");
    m_textureName = QStringLiteral("grammy");
    m_materialIndex = 6;
    m_scale = 0.04f;
    m_tilt = -90.0;
}
