#ifndef OFFSCREENGL_H
#define OFFSCREENGL_H

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// A current compatibility-profile context without a window, for tests that
// read back what the fixed-function pipeline or a texture received.
class OffscreenGl
{
public:
    OffscreenGl()
    {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        m_surface.setFormat(format);
        m_surface.create();
        m_context.setFormat(format);
        m_valid = m_context.create() && m_context.makeCurrent(&m_surface);
    }
    ~OffscreenGl() { m_context.doneCurrent(); }

    bool isValid() const { return m_valid; }

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    bool m_valid = false;
};

#endif
