#ifndef QVSTL_H
#define QVSTL_H

#include "cvector3.h"

#include <QObject>
#include <QOpenGLBuffer>

// One award's mesh: four static GL buffers (positions, normals, texture
// coordinates, 32-bit indices) and the model's bounding box.
class QvStl : public QObject
{
    Q_OBJECT

public:
    explicit QvStl(QObject *parent = nullptr);

    void createBuffers();
    bool loadStl(const QString &path);
    void loadNormals(const QString &path);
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
