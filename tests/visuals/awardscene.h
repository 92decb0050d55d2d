#ifndef AWARDSCENE_H
#define AWARDSCENE_H

#include "offscreengl.h"
#include "view/qtlaurel.h"
#include "visuals/qtopenglcubemap.h"
#include "visuals/qvvisual.h"

#include <QImage>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <memory>

#include <GL/gl.h>

// Draws award visuals the way the scene view's paintGL does, into an
// offscreen target. The view is never shown, so its frame time stays 0 and
// every picture is the award's pose at frame time 0.
class AwardScene : protected QOpenGLFunctions
{
public:
    AwardScene(int width, int height)
        : m_gl(std::make_unique<OffscreenGl>())
        , m_cubeMap(QStringLiteral(":/cubemap/cubemap.png"))
        , m_width(width)
        , m_height(height)
    {
        if (!m_gl->isValid())
            return;
        initializeOpenGLFunctions();
        m_target = std::make_unique<QOpenGLFramebufferObject>(width, height,
                                                              QOpenGLFramebufferObject::Depth);
        m_cubeMap.upload();
    }
    bool isValid() const { return m_gl->isValid(); }
    QtLaurel &view() { return m_view; }

    // One frame as the scene view paints it, after its fixed-function state
    // and projection; `program` stands in for the visual's own when given.
    void drawFrame(QvVisual &visual, int filter, QOpenGLShaderProgram *program = nullptr)
    {
        m_target->bind();
        const GLenum capabilities[] = {GL_CULL_FACE, GL_DEPTH_TEST, GL_NORMALIZE,      GL_LIGHTING,
                                       GL_LIGHT0,    GL_MULTISAMPLE, GL_POLYGON_SMOOTH, GL_TEXTURE_2D};
        for (const GLenum capability : capabilities)
            glEnable(capability);
        glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
        glViewport(0, 0, m_width, m_height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double t = 0.1 * m_height / m_width;
        glFrustum(-0.1, 0.1, -t, t, 0.1, 1000000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0, 0, -10);
        glActiveTexture(GL_TEXTURE0);
        if (!program)
            program = visual.program();
        program->bind();
        m_cubeMap.texture().bind(0, QOpenGLTexture::DontResetTextureUnit);
        program->setUniformValue("uFilter", filter);
        program->setUniformValue("uCubeMap", 0);
        visual.draw();
        glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeUnitAfterDraw);
        m_cubeMap.texture().release();
        program->release();
        glFinish();
        m_target->release();
    }

    QImage render(QvVisual &visual, int filter)
    {
        drawFrame(visual, filter);
        return m_target->toImage();
    }

    GLint activeUnitAfterDraw() const { return m_activeUnitAfterDraw; }

private:
    QtLaurel m_view;
    std::unique_ptr<OffscreenGl> m_gl;
    QtOpenGLCubeMap m_cubeMap;
    std::unique_ptr<QOpenGLFramebufferObject> m_target;
    int m_width;
    int m_height;
    GLint m_activeUnitAfterDraw = 0;
};

#endif
