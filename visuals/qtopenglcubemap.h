#ifndef QTOPENGLCUBEMAP_H
#define QTOPENGLCUBEMAP_H

#include <QImage>
#include <QOpenGLTexture>
#include <QString>

#include <optional>

// The environment map: a horizontal-cross image cut into six faces on the
// CPU at construction, uploaded as a cube-map texture once a context exists.
// The texture is destroyed by its owner while that context is current.
class QtOpenGLCubeMap
{
public:
    explicit QtOpenGLCubeMap(const QString &fileName);
    virtual ~QtOpenGLCubeMap();

    void loadFaces();
    // Creates the texture in the current context; destroyTexture deletes it
    // there, after which upload may create it in another.
    void upload();
    void destroyTexture();
    QOpenGLTexture &texture() { return *m_texture; }
    const QImage &face(QOpenGLTexture::CubeMapFace face) const;

private:
    std::optional<QOpenGLTexture> m_texture;
    QString m_fileName;
    QImage m_negativeZ;
    QImage m_negativeY;
    QImage m_positiveZ;
    QImage m_negativeX;
    QImage m_positiveX;
    QImage m_positiveY;
};

#endif
