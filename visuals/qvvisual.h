#ifndef QVVISUAL_H
#define QVVISUAL_H

#include <QObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QString>
#include <memory>

class CMaterial;
class QtLaurel;
class QvStl;

// Base of the award visuals: owns one award's mesh, material, texture and
// GLSL program; the award classes only fill in the parameters.
class QvVisual : public QObject
{
    Q_OBJECT

public:
    ~QvVisual() override = 0;

    virtual void initialize();
    virtual void draw();
    QOpenGLShaderProgram *program() const { return m_program.get(); }

protected:
    explicit QvVisual(QtLaurel *view);
    void buildProgram();

    // Shared steps of initialize and draw, so that the awards replacing
    // those operations reuse them instead of repeating them.
    void loadMesh();
    void loadTexture();
    void beginSpin();
    void setFrameUniforms();
    void drawPlacedMesh();

    QtLaurel *m_view;
    QString m_vertexShaderFile;
    QString m_logFile;
    QString m_modelName;
    QString m_fragmentShaderFile;
    QString m_textureName;
    int m_materialIndex = 30;
    double m_tilt = 0.0;
    double m_speed = 0.01;
    float m_scale = 0.0f;
    std::unique_ptr<CMaterial> m_material;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    std::unique_ptr<QvStl> m_mesh;
    std::unique_ptr<QOpenGLTexture> m_texture;
};

#endif
