/*
 * Sets up the skull from its model, shader and bone texture, and draws it under white with no
 * material index set.
 */
#include "qvvisualskull.h"

#include "cmaterial.h"

#include <QCoreApplication>

QvVisualSkull::QvVisualSkull(QtLaurel *view)
    : QvVisual(view)
{
    m_logFile = QCoreApplication::applicationDirPath() + QStringLiteral("/VisualSkull.log");
    m_modelName = QStringLiteral("skull");
    m_fragmentShaderFile = QStringLiteral(":/shader/fragmentskull.glsl");
    m_textureName = QStringLiteral("bone");
    m_scale = 0.2f;
    m_tilt = -90.0;
}

void QvVisualSkull::initialize()
{
    // No preset: the skull is always drawn with the white colour material.
    loadMesh();
    loadTexture();
    buildProgram();
}

void QvVisualSkull::draw()
{
    beginSpin();
    m_texture->bind(1, QOpenGLTexture::DontResetTextureUnit);
    setFrameUniforms();
    // The sampler takes the unit number passed to bind, 1, and not a texture id.
    m_program->setUniformValue("uTexture", 1);
    m_material->applyColor(Qt::white);
    drawPlacedMesh();
    m_texture->release();
}
