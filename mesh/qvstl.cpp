#include "qvstl.h"

#include "meshreader.h"

#include <QFile>
#include <QOpenGLContext>

#include <cstring>

#include <GL/gl.h>

namespace {

// Replaces the buffer's whole contents; without a current context or a GL
// buffer object there is nothing to fill. A store of the same size (the
// buffer file's normals after the face normals) is written in place, which
// spares a software renderer a freshly zeroed copy.
void fill(QOpenGLBuffer &buffer, const void *data, int byteCount)
{
    if (!QOpenGLContext::currentContext() || !buffer.isCreated() || !buffer.bind())
        return;
    if (byteCount > 0 && buffer.size() == byteCount)
        buffer.write(0, data, byteCount);
    else
        buffer.allocate(data, byteCount);
    buffer.release();
}

// A file's bytes in place: mapped where the file layer can (resources are
// then read from memory), otherwise read once; null when it cannot be opened.
class FileBytes
{
public:
    explicit FileBytes(const QString &path)
        : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return;
        m_size = m_file.size();
        m_data = m_size > 0 ? m_file.map(0, m_size) : nullptr;
        if (!m_data) {
            m_copy = m_file.readAll();
            m_size = m_copy.size();
            m_data = reinterpret_cast<const uchar *>(m_copy.constData());
        }
    }

    const uchar *data() const { return m_data; }
    qint64 size() const { return m_size; }

private:
    QFile m_file;
    QByteArray m_copy;
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
};

// The mesh buffer file's normals for `corners` corners into `out`, when the
// file covers them all.
bool readNormals(const QString &path, size_t corners, float *out)
{
    const FileBytes file(path);
    if (!file.data() || MeshReader::normalBytes(file.size(), int(corners)) < 0)
        return false;
    // A longer file's tail has no corner to go to.
    std::memcpy(out, file.data(), 12 * corners);
    return true;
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

QvStl::Arrays QvStl::readArrays(const QString &stlPath, const QString &bufPath)
{
    Arrays arrays;
    const FileBytes file(stlPath);
    const uchar *data = file.data();
    const int triangles = data ? MeshReader::stlTriangleCount(data, file.size()) : -1;
    if (triangles < 0)
        return arrays;
    arrays.read = true;
    arrays.triangles = triangles;
    arrays.bounds = MeshReader::stlBounds(data, triangles);

    // All three arrays are taken before the buffer file's decompressed copy
    // comes and goes: freeing that copy moves the C library's line between
    // heap and mapped allocations above their size, where they would stay in
    // the heap after the upload.
    const size_t corners = 3 * size_t(triangles);
    arrays.normals.reset(new float[3 * corners]);
    arrays.texCoords.reset(new float[2 * corners]);
    arrays.positions.reset(new float[3 * corners]);
    arrays.smoothNormals = !bufPath.isEmpty() && readNormals(bufPath, corners, arrays.normals.get());
    if (!arrays.smoothNormals)
        MeshReader::stlNormals(data, triangles, arrays.normals.get());
    MeshReader::stlTexCoords(data, triangles, arrays.bounds, arrays.texCoords.get());
    MeshReader::stlPositions(data, triangles, arrays.positions.get());
    return arrays;
}

bool QvStl::loadStl(const QString &path)
{
    return upload(readArrays(path));
}

bool QvStl::upload(Arrays arrays)
{
    if (!arrays.read)
        return false;
    const int triangles = arrays.triangles;
    m_center = arrays.bounds.center;
    m_maximum = arrays.bounds.maximum;
    m_minimum = arrays.bounds.minimum;
    m_extent = arrays.bounds.extent;
    m_vertexCount = 3 * triangles;

    // Each array goes as soon as GL holds its copy, and the positions' store
    // carries the indices after them, so the peak stays near one copy.
    fill(m_normalBuffer, arrays.normals.get(), 36 * triangles);
    arrays.normals.reset();
    fill(m_texCoordBuffer, arrays.texCoords.get(), 24 * triangles);
    arrays.texCoords.reset();
    fill(m_vertexBuffer, arrays.positions.get(), 36 * triangles);
    MeshReader::identityIndices(triangles, arrays.positions.get());
    fill(m_indexBuffer, arrays.positions.get(), 12 * triangles);
    return true;
}

void QvStl::loadNormals(const QString &path)
{
    const FileBytes file(path);
    const qint64 bytes = file.data() ? MeshReader::normalBytes(file.size(), m_vertexCount) : -1;
    if (bytes < 0)
        return;
    fill(m_normalBuffer, file.data(), int(bytes));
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
