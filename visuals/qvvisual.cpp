/*
 * Turns one row of the award table into GL objects and draws them frame by frame. The constructor
 * only copies settings and builds resource paths. initialize then makes the mesh, material,
 * texture and program, so it has to run before draw, with the view's GL context current. A model,
 * texture or shader that fails is reported through qWarning, and setup carries on.
 */
#include "qvvisual.h"

#include "awardtable.h"
#include "view/qtlaurel.h"
#include "view/settingslocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtDebug>

#include <GL/gl.h>

namespace {

// "VisualSkull.log" for the key "skull".
QString logName(const char *key)
{
    // The key needs at least one character, since name[0] is read and replaced.
    QString name = QString::fromLatin1(key);
    name[0] = name[0].toUpper();
    return QStringLiteral("/Visual%1.log").arg(name);
}

} // namespace

QvVisual::QvVisual(QtLaurel *view, const AwardTable::Award &award)
    : m_view(view)
    , m_vertexShaderFile(QStringLiteral(":/shader/vertex.glsl"))
    , m_logFile(QCoreApplication::applicationDirPath() + logName(award.key))
    , m_modelName(QString::fromLatin1(award.model))
    , m_fragmentShaderFile(QStringLiteral(":/shader/fragment%1.glsl").arg(QLatin1String(award.key)))
    , m_textureName(QString::fromLatin1(award.texture))
    , m_materialIndex(award.material)
    , m_whiteColour(award.whiteColour)
    , m_tilt(award.tilt)
    , m_speed(award.speed)
    , m_scale(award.scale)
    , m_material(0) // the table's first preset until initialize loads the row's
{
}

QvVisual::~QvVisual() = default;

void QvVisual::initialize()
{
    loadMesh();
    m_material.setMaterial(m_materialIndex);
    loadTexture();
    buildProgram();
}

// setUniformValue writes to the program bound at the time and draw binds none, so the caller binds
// program() first.
void QvVisual::draw()
{
    const double time = m_view->frameTime();
    const CVector3 center = m_mesh.center();
    glPushMatrix();
    // The angle is in degrees: a speed of 0.03 at time 1000 gives 30.
    glRotated(m_speed * time, 0.0, 1.0, 0.0);
    // An award without a texture (the cup) leaves unit 1 and "uTexture" alone.
    if (m_texture) {
        // Unit 1 stays active after this bind, so the release at the end, which takes no unit,
        // clears the same one.
        m_texture->bind(1, QOpenGLTexture::DontResetTextureUnit);
        m_program->setUniformValue("uTexture", 1);
    }
    m_program->setUniformValue("uCenter", center[0], center[1], center[2]);
    // The cast picks the float overload; a double would be ambiguous.
    m_program->setUniformValue("uTime", float(time));
    // The skull's bone texture carries its colour: a white colour material.
    if (m_whiteColour)
        m_material.applyColor(Qt::white);
    else
        m_material.apply();
    glPushMatrix();
    // A tilt of -90 turns the model's z axis to point along y.
    glRotated(m_tilt, 1.0, 0.0, 0.0);
    glPushMatrix();
    glScalef(m_scale, m_scale, m_scale);
    glPushMatrix();
    // Vertices meet the matrices in reverse order: centred first, then scaled, tilted and spun, so
    // the model turns about its own centre.
    glTranslatef(-center[0], -center[1], -center[2]);
    m_mesh.draw();
    // Four pops match the four pushes above, leaving the caller's matrix as it was.
    for (int i = 0; i < 4; ++i)
        glPopMatrix();
    if (m_texture)
        m_texture->release();
}

void QvVisual::buildProgram()
{
    m_program = std::make_unique<QOpenGLShaderProgram>();
    QOpenGLShaderProgram &program = *m_program;
    // The chain stops at the first step that fails. bind is only a last test here, undone at once
    // on success.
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
    QFile log(logFile);
    if (log.open(QIODevice::WriteOnly))
        log.write(program.log().toUtf8());
    qWarning("Trophex: the shading program %s did not build; its log is in %s", qPrintable(m_fragmentShaderFile),
             qPrintable(QDir::toNativeSeparators(logFile)));
}

void QvVisual::loadMesh()
{
    m_mesh.createBuffers();
    const QString model = QStringLiteral(":/model/%1.stl").arg(m_modelName);
    if (!m_mesh.loadStl(model))
        qWarning("%s: no model read, nothing to draw", qPrintable(model));
    m_mesh.loadNormals(QStringLiteral(":/model/%1.buf").arg(m_modelName));
}

void QvVisual::loadTexture()
{
    // Dropping the old texture first means both early returns leave the pointer null, which draw
    // tests.
    m_texture.reset();
    if (m_textureName.isEmpty())
        return;
    const QString path = QStringLiteral(":/texture/%1.png").arg(m_textureName);
    const QImage image(path);
    if (image.isNull()) {
        qWarning("%s: no texture read, drawn without one", qPrintable(path));
        return;
    }
    m_texture = std::make_unique<QOpenGLTexture>(image, QOpenGLTexture::GenerateMipMaps);
    m_texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
}
