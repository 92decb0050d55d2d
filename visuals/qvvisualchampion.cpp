/*
 * Fills in the champion's model, shader, material 9 and scale 6.0, with setup and draw steps in
 * which no texture takes part.
 */
#include "qvvisualchampion.h"

#include "cmaterial.h"

#include <QCoreApplication>

QvVisualChampion::QvVisualChampion(QtLaurel *view)
    : QvVisual(view)
{
    m_logFile = QCoreApplication::applicationDirPath() + QStringLiteral("/VisualChampion.log");
    m_modelName = QStringLiteral("champion");
    m_fragmentShaderFile = QStringLiteral(":/shader/fragmentchampion.glsl");
    m_materialIndex = 9;
    m_scale = 6.0f;
}

void QvVisualChampion::initialize()
{
    // The cup is all silver: no surface texture is made.
    loadMesh();
    // The preset is chosen once here; draw only applies it.
    m_material->setMaterial(m_materialIndex);
    buildProgram();
}

void QvVisualChampion::draw()
{
    beginSpin();
    setFrameUniforms();
    m_material->apply();
    drawPlacedMesh();
}
