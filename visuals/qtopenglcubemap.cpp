#include "qtopenglcubemap.h"

#include <QPainter>
#include <QRectF>

#include <GL/gl.h>

#include <algorithm>

QtOpenGLCubeMap::QtOpenGLCubeMap(const QString &fileName)
    : m_fileName(fileName)
{
    loadFaces();
}

QtOpenGLCubeMap::~QtOpenGLCubeMap() = default;

void QtOpenGLCubeMap::loadFaces()
{
    const QImage cross = QImage(m_fileName).convertToFormat(QImage::Format_RGB32);
    const int w = cross.width();
    const int h = cross.height();
    const int s = std::min(h / 3, w / 4);

    // The three tiles right of and below the centre start at fractions of the
    // whole image, not at multiples of s, so odd sizes keep their borders.
    const struct
    {
        QImage &face;
        QRect source;
    } tiles[] = {
        {m_negativeZ, QRect(3 * w / 4, s, s, s)},
        {m_negativeY, QRect(s, 2 * h / 3, s, s)},
        {m_positiveZ, QRect(s, s, s, s)},
        {m_negativeX, QRect(0, s, s, s)},
        {m_positiveX, QRect(w / 2, s, s, s)},
        {m_positiveY, QRect(s, 0, s, s)},
    };
    for (const auto &tile : tiles) {
        tile.face = QImage(s, s, QImage::Format_RGB32);
        QPainter painter(&tile.face);
        painter.drawImage(QRectF(tile.face.rect()), cross, QRectF(tile.source));
        painter.end();
    }
}

void QtOpenGLCubeMap::upload()
{
    // A destroyed QOpenGLTexture forgets its six faces, so each upload
    // starts from a new one.
    m_texture.emplace(QOpenGLTexture::TargetCubeMap);
    m_texture->setSize(m_positiveZ.width(), m_positiveZ.height(), 1);
    m_texture->setFormat(QOpenGLTexture::RGBAFormat);
    m_texture->allocateStorage();
    m_texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    m_texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    const struct
    {
        GLenum target;
        const QImage &image;
    } faces[] = {
        {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, m_negativeX},
        {GL_TEXTURE_CUBE_MAP_POSITIVE_X, m_positiveX},
        {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, m_negativeY},
        {GL_TEXTURE_CUBE_MAP_POSITIVE_Y, m_positiveY},
        {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, m_negativeZ},
        {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, m_positiveZ},
    };
    // QOpenGLTexture::setData goes through glTextureSubImage2DEXT where
    // EXT_direct_state_access exists, and Mesa rejects cube faces there
    // (GL_INVALID_OPERATION, black faces); the bound upload works everywhere.
    m_texture->bind();
    for (const auto &face : faces)
        glTexSubImage2D(face.target, 0, 0, 0, face.image.width(), face.image.height(), GL_BGRA,
                        GL_UNSIGNED_BYTE, face.image.constBits());
    m_texture->release();
}

void QtOpenGLCubeMap::destroyTexture()
{
    m_texture.reset();
}

const QImage &QtOpenGLCubeMap::face(QOpenGLTexture::CubeMapFace face) const
{
    switch (face) {
    case QOpenGLTexture::CubeMapNegativeX: return m_negativeX;
    case QOpenGLTexture::CubeMapPositiveX: return m_positiveX;
    case QOpenGLTexture::CubeMapNegativeY: return m_negativeY;
    case QOpenGLTexture::CubeMapPositiveY: return m_positiveY;
    case QOpenGLTexture::CubeMapNegativeZ: return m_negativeZ;
    case QOpenGLTexture::CubeMapPositiveZ: break;
    }
    return m_positiveZ;
}
