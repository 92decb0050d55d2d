#include "qtlaurel.h"

#include "openglprobe.h"
#include "settingslocation.h"
#include "visuals/awardvisuals.h"
#include "visuals/qvvisual.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QSettings>
#include <QSurfaceFormat>

#include <GL/gl.h>

QtLaurel::QtLaurel(QWidget *parent)
    : QtLaurel(SettingsLocation::current().file, SettingsLocation::current().defaults, parent)
{
}

QtLaurel::QtLaurel(const QString &settingsFile, QWidget *parent)
    : QtLaurel(settingsFile, QString(), parent)
{
}

QtLaurel::QtLaurel(const QString &settingsFile, const QString &settingsDefaults, QWidget *parent)
    : QOpenGLWidget(parent)
    , m_settingsFile(settingsFile)
    , m_settingsDefaults(settingsDefaults)
    , m_cubeMap(QStringLiteral(":/cubemap/cubemap.png"))
{
    QSurfaceFormat surfaceFormat = format();
    surfaceFormat.setSamples(4);
    setFormat(surfaceFormat);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    loadSettings();
    const QString noOpenGL = OpenGLProbe::unavailableReason();
    if (!noOpenGL.isEmpty())
        giveUp(noOpenGL);
}

QtLaurel::~QtLaurel()
{
    cleanup();
    // The context outlives this class's part of the view; its end must not
    // call back into it.
    if (QOpenGLContext *glContext = context())
        disconnect(glContext, nullptr, this, nullptr);
}

// The visual and the cube map hold GL objects of this view's context, which
// go while it is current: at the view's end, or when the context is replaced
// (a new top-level window), before initializeGL builds them anew.
void QtLaurel::cleanup()
{
    if (!m_visual)
        return;
    makeCurrent();
    m_visual.reset();
    m_cubeMap.destroyTexture();
    doneCurrent();
}

void QtLaurel::loadSettings()
{
    const QString file = QFile::exists(m_settingsFile) || m_settingsDefaults.isEmpty() ? m_settingsFile
                                                                                       : m_settingsDefaults;
    if (!QFile::exists(file))
        return;
    const QSettings settings(file, QSettings::IniFormat);
    m_filter = settings.value(QStringLiteral("Filter")).toInt();
    m_award = settings.value(QStringLiteral("Model")).toInt();
}

bool QtLaurel::saveSettings()
{
    // The per-user folder may not exist before the first save.
    QDir().mkpath(QFileInfo(m_settingsFile).absolutePath());
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Filter"), m_filter);
    settings.setValue(QStringLiteral("Model"), m_award);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void QtLaurel::giveUp(const QString &reason)
{
    if (!m_unavailableReason.isEmpty())
        return;
    m_unavailableReason = reason;
    OpenGLProbe::reportUnavailable(reason);
    emit unavailable(reason);
}

void QtLaurel::setAward(int index)
{
    m_award = index;
    // Before the first GL initialisation there is no context to build in;
    // initializeGL builds the stored award then.
    if (!context())
        return;
    // The settings dialog calls this outside the GL callbacks: the new
    // visual's upload and the old one's release need this view's context.
    const bool wasCurrent = QOpenGLContext::currentContext() == context();
    if (!wasCurrent)
        makeCurrent();
    std::unique_ptr<QvVisual> visual = createVisual(index);
    m_visual = std::move(visual);
    m_visual->initialize();
    if (!m_visual->program()->isLinked())
        giveUp(tr("its shading program does not build on this OpenGL"));
    if (!wasCurrent)
        doneCurrent();
}

QImage QtLaurel::grabFrame(double frameTime)
{
    m_pinnedFrameTime = frameTime;
    const QImage picture = grabFramebuffer();
    m_pinnedFrameTime.reset();
    return picture;
}

std::unique_ptr<QvVisual> QtLaurel::createVisual(int award)
{
    return createAwardVisual(award, this);
}

void QtLaurel::setFilter(int index)
{
    m_filter = index;
}

QSize QtLaurel::minimumSizeHint() const
{
    return QSize((logicalDpiX() * 3) / 2, logicalDpiY());
}

QSize QtLaurel::sizeHint() const
{
    return minimumSizeHint() * 2.0;
}

void QtLaurel::timerEvent(QTimerEvent *event)
{
    QOpenGLWidget::timerEvent(event);
    update();
}

void QtLaurel::initializeGL()
{
    initializeOpenGLFunctions();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &QtLaurel::cleanup);
    const GLenum capabilities[] = {GL_CULL_FACE, GL_DEPTH_TEST, GL_NORMALIZE, GL_LIGHTING,
                                   GL_LIGHT0, GL_MULTISAMPLE, GL_POLYGON_SMOOTH, GL_TEXTURE_2D};
    for (const GLenum capability : capabilities)
        glEnable(capability);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    m_cubeMap.upload();
    setAward(m_award);
    updateProjection();
    m_frameClock.start();
    m_frameTimer.start(25, this);
}

void QtLaurel::updateProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double t = 0.1 * height() / width();
    glFrustum(-0.1, 0.1, -t, t, 0.1, 1000000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, -10);
}

void QtLaurel::resizeEvent(QResizeEvent *event)
{
    // QOpenGLWidget renders a frame inside every resize, and the repaint that
    // follows renders again before anything reaches the screen; a software
    // renderer spends a quarter of a second or more on a frame of an award.
    m_resizing = true;
    QOpenGLWidget::resizeEvent(event);
    m_resizing = false;
}

void QtLaurel::resizeGL(int w, int h)
{
    glViewport(0, 0, w, h);
    updateProjection();
}

void QtLaurel::paintGL()
{
    // QOpenGLWidget only invalidates its framebuffer between frames, which
    // leaves the last picture and its depths in place on many drivers. The
    // unused stencil is cleared too: a software renderer then fills the packed
    // depth-stencil samples instead of masking each one.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (m_resizing || !m_unavailableReason.isEmpty())
        return;
    m_frameTime = m_pinnedFrameTime ? *m_pinnedFrameTime : double(m_frameClock.elapsed());
    QOpenGLShaderProgram *program = m_visual->program();
    program->bind();
    m_cubeMap.texture().bind(0, QOpenGLTexture::DontResetTextureUnit);
    program->setUniformValue("uFilter", m_filter);
    program->setUniformValue("uCubeMap", 0);
    m_visual->draw();
    m_cubeMap.texture().release();
    program->release();
}
