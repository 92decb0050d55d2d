#ifndef QVSTL_H
#define QVSTL_H

#include "cvector3.h"
#include "meshreader.h"

#include <QObject>
#include <QOpenGLBuffer>

#include <memory>

// One award's mesh: four static GL buffers (positions, normals, texture
// coordinates, 32-bit indices) and the model's bounding box.
class QvStl : public QObject
{
    Q_OBJECT

public:
    // What loadStl and loadNormals upload, read into memory without GL, so a
    // view can read its award on another thread while its window comes up.
    struct Arrays
    {
        bool read = false;
        // The normals are the buffer file's, not the face normals.
        bool smoothNormals = false;
        int triangles = 0;
        MeshReader::Bounds bounds;
        // Left uninitialised until filled: fresh pages cost more than the parsing.
        std::unique_ptr<float[]> normals;
        std::unique_ptr<float[]> texCoords;
        std::unique_ptr<float[]> positions;
    };
    // The STL at `stlPath` with the mesh buffer file's normals where that file
    // covers every corner, else the face normals; `read` is false when the
    // STL cannot be opened or its count is refused.
    static Arrays readArrays(const QString &stlPath, const QString &bufPath = QString());

    explicit QvStl(QObject *parent = nullptr);

    void createBuffers();
    bool loadStl(const QString &path);
    void loadNormals(const QString &path);
    // The four buffers and the bounding box from arrays read beforehand, as
    // loadStl and loadNormals leave them; false, with nothing changed, for
    // arrays that were not read.
    bool upload(Arrays arrays);
    void draw();

    CVector3 center() const { return m_center; }
    CVector3 maximum() const { return m_maximum; }
    CVector3 minimum() const { return m_minimum; }
    CVector3 extent() const { return m_extent; }
    int vertexCount() const { return m_vertexCount; }

    // Handles sharing the mesh's GL buffers, for checks on what was uploaded.
    QOpenGLBuffer indexBuffer() const { return m_indexBuffer; }
    QOpenGLBuffer normalBuffer() const { return m_normalBuffer; }
    QOpenGLBuffer texCoordBuffer() const { return m_texCoordBuffer; }
    QOpenGLBuffer vertexBuffer() const { return m_vertexBuffer; }

private:
    CVector3 m_center;
    CVector3 m_maximum;
    CVector3 m_minimum;
    CVector3 m_extent;
    int m_vertexCount = 0;
    // The GL buffers go with the last handle, so the mesh is destroyed with
    // its context current.
    QOpenGLBuffer m_indexBuffer{QOpenGLBuffer::IndexBuffer};
    QOpenGLBuffer m_normalBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_texCoordBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_vertexBuffer{QOpenGLBuffer::VertexBuffer};
};

#endif
