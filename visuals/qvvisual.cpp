#include "qvvisual.h"

#include "cmaterial.h"
#include "mesh/qvstl.h"
#include "view/qtlaurel.h"
#include "view/settingslocation.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <GL/gl.h>

QvVisual::QvVisual(QtLaurel *view)
    : QObject(view)
    , m_view(view)
    , m_vertexShaderFile(QStringLiteral(":/shader/vertex.glsl"))
    , m_material(std::make_unique<CMaterial>(0))
    , m_mesh(std::make_unique<QvStl>(this))
{
}

QvVisual::~QvVisual()
{
    // Reverse order of acquisition; the mesh and program go before the
    // QObject base so that it never deletes them as children.
    m_texture.reset();
    m_mesh.reset();
    m_program.reset();
    m_material.reset();
}

void QvVisual::initialize()
{
    loadMesh();
    m_material->setMaterial(m_materialIndex);
    loadTexture();
    buildProgram();
}

void QvVisual::draw()
{
    beginSpin();
    m_texture->bind(1, QOpenGLTexture::DontResetTextureUnit);
    setFrameUniforms();
    m_program->setUniformValue("uTexture", 1);
    m_material->apply();
    drawPlacedMesh();
    m_texture->release();
}

void QvVisual::buildProgram()
{
    m_program = std::make_unique<QOpenGLShaderProgram>(this);
    QOpenGLShaderProgram &program = *m_program;
    const bool built = program.create()
            && program.addShaderFromSourceFile(QOpenGLShader::Vertex, m_vertexShaderFile)
            && program.addShaderFromSourceFile(QOpenGLShader::Fragment, m_fragmentShaderFile)
            && program.link()
            && program.bind();
    if (built) {
        program.release();
        return;
    }
    // An installed copy cannot write beside itself; the user's folder then.
    const QString logFile = SettingsLocation::writablePath(m_logFile);
    const auto log = std::make_unique<QFile>(logFile, this);
    if (log->open(QIODevice::WriteOnly)) {
        log->write(program.log().toUtf8());
        log->close();
    }
    qWarning("Trophex: the shading program %s did not build; its log is in %s", qPrintable(m_fragmentShaderFile),
             qPrintable(QDir::toNativeSeparators(logFile)));
}

void QvVisual::loadMesh()
{
    m_mesh->createBuffers();
    m_mesh->loadStl(QStringLiteral(":/model/%1.stl").arg(m_modelName));
    m_mesh->loadNormals(QStringLiteral(":/model/%1.buf").arg(m_modelName));
}

void QvVisual::loadTexture()
{
    const QImage image(QStringLiteral(":/texture/%1.png").arg(m_textureName));
    m_texture = std::make_unique<QOpenGLTexture>(image, QOpenGLTexture::GenerateMipMaps);
    m_texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
}

void QvVisual::beginSpin()
{
    glPushMatrix();
    glRotated(m_speed * m_view->frameTime(), 0.0, 1.0, 0.0);
}

void QvVisual::setFrameUniforms()
{
    const CVector3 center = m_mesh->center();
    m_program->setUniformValue("uCenter", center[0], center[1], center[2]);
    m_program->setUniformValue("uTime", float(m_view->frameTime()));
}

void QvVisual::drawPlacedMesh()
{
    const CVector3 center = m_mesh->center();
    glPushMatrix();
    glRotated(m_tilt, 1.0, 0.0, 0.0);
    glPushMatrix();
    glScalef(m_scale, m_scale, m_scale);
    glPushMatrix();
    glTranslatef(-center[0], -center[1], -center[2]);
    m_mesh->draw();
    for (int i = 0; i < 4; ++i)
        glPopMatrix();
}
