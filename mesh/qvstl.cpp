#include "qvstl.h"

#include "meshreader.h"

#include <QFile>
#include <QOpenGLContext>

#include <memory>

#include <GL/gl.h>

namespace {

// Replaces the buffer's whole contents; without a current context or a GL
// buffer object there is nothing to fill. A store of the same size (the
// buffer file's normals after the face normals) is written in place, which
// spares a software renderer a freshly zeroed copy.
void upload(QOpenGLBuffer &buffer, const void *data, int byteCount)
{
    if (!QOpenGLContext::currentContext() || !buffer.isCreated() || !buffer.bind())
        return;
    if (byteCount > 0 && buffer.size() == byteCount)
        buffer.write(0, data, byteCount);
    else
        buffer.allocate(data, byteCount);
    buffer.release();
}

// The file's bytes in place: mapped where the file layer can (resources are
// then read from memory), otherwise read once into `copy`.
const uchar *fileBytes(QFile &file, QByteArray &copy, qint64 &size)
{
    size = file.size();
    if (size > 0) {
        if (const uchar *mapped = file.map(0, size))
            return mapped;
    }
    copy = file.readAll();
    size = copy.size();
    return reinterpret_cast<const uchar *>(copy.constData());
}

} // namespace

QvStl::QvStl(QObject *parent)
    : QObject(parent)
{
    for (QOpenGLBuffer *buffer : {&m_indexBuffer, &m_normalBuffer, &m_texCoordBuffer, &m_vertexBuffer})
        buffer->setUsagePattern(QOpenGLBuffer::StaticDraw);
}

void QvStl::createBuffers()
{
    for (QOpenGLBuffer *buffer : {&m_indexBuffer, &m_normalBuffer, &m_texCoordBuffer, &m_vertexBuffer})
        buffer->create();
}

bool QvStl::loadStl(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray copy;
    qint64 size = 0;
    const uchar *data = fileBytes(file, copy, size);

    const int triangles = MeshReader::stlTriangleCount(data, size);
    if (triangles < 0)
        return false;
    const MeshReader::Bounds bounds = MeshReader::stlBounds(data, triangles);
    m_center = bounds.center;
    m_maximum = bounds.maximum;
    m_minimum = bounds.minimum;
    m_extent = bounds.extent;
    m_vertexCount = 3 * triangles;

    // One scratch array of 36 bytes per triangle carries each buffer's data in
    // turn: fresh pages cost more than the parsing, so they are touched once.
    const std::unique_ptr<float[]> scratch(
            new float[size_t(MeshReader::normalFloatsPerTriangle) * size_t(triangles)]);
    MeshReader::stlNormals(data, triangles, scratch.get());
    upload(m_normalBuffer, scratch.get(), 36 * triangles);
    MeshReader::stlTexCoords(data, triangles, bounds, scratch.get());
    upload(m_texCoordBuffer, scratch.get(), 24 * triangles);
    MeshReader::stlPositions(data, triangles, scratch.get());
    upload(m_vertexBuffer, scratch.get(), 36 * triangles);
    MeshReader::identityIndices(triangles, scratch.get());
    upload(m_indexBuffer, scratch.get(), 12 * triangles);
    return true;
}

void QvStl::loadNormals(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray copy;
    qint64 size = 0;
    const uchar *data = fileBytes(file, copy, size);
    const qint64 bytes = MeshReader::normalBytes(size, m_vertexCount);
    if (bytes < 0)
        return;
    upload(m_normalBuffer, data, int(bytes));
}

void QvStl::draw()
{
    if (!QOpenGLContext::currentContext() || !m_indexBuffer.isCreated()
        || !m_normalBuffer.isCreated() || !m_texCoordBuffer.isCreated()
        || !m_vertexBuffer.isCreated())
        return;

    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);

    m_normalBuffer.bind();
    glNormalPointer(GL_FLOAT, 0, nullptr);
    m_normalBuffer.release();
    m_texCoordBuffer.bind();
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    m_texCoordBuffer.release();
    m_vertexBuffer.bind();
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    m_vertexBuffer.release();

    m_indexBuffer.bind();
    glDrawElements(GL_TRIANGLES, m_vertexCount, GL_UNSIGNED_INT, nullptr);
    m_indexBuffer.release();

    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
