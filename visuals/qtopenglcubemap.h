#ifndef QTOPENGLCUBEMAP_H
#define QTOPENGLCUBEMAP_H

#include <QImage>
#include <QOpenGLTexture>
#include <QString>
#include <memory>

// The environment map: a horizontal-cross image cut into six faces on the
// CPU at construction, uploaded as a cube-map texture once a context exists.
class QtOpenGLCubeMap
{
public:
    explicit QtOpenGLCubeMap(const QString &fileName);
    virtual ~QtOpenGLCubeMap();

    void loadFaces();
    void upload();
    QOpenGLTexture &texture() { return m_texture; }
    const QImage &face(QOpenGLTexture::CubeMapFace face) const;

private:
    QOpenGLTexture m_texture;
    QString m_fileName;
    std::unique_ptr<QImage> m_negativeZ;
    std::unique_ptr<QImage> m_negativeY;
    std::unique_ptr<QImage> m_positiveZ;
    std::unique_ptr<QImage> m_negativeX;
    std::unique_ptr<QImage> m_positiveX;
    std::unique_ptr<QImage> m_positiveY;
};

#endif
