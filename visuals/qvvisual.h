#ifndef QVVISUAL_H
#define QVVISUAL_H

#include "cmaterial.h"
#include "mesh/qvstl.h"

#include <QObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QString>
#include <memory>

class QtLaurel;

namespace AwardTable {
struct Award;
}

// Base of the award visuals: owns one award's mesh, material, texture and
// GLSL program, and draws them as the award's row of the table says.
// Everything here holds GL objects of the view's context, so a visual is
// destroyed with that context current.
class QvVisual : public QObject
{
    Q_OBJECT

public:
    ~QvVisual() override = 0;

    virtual void initialize();
    virtual void draw();
    QOpenGLShaderProgram *program() const { return m_program.get(); }

protected:
    QvVisual(QtLaurel *view, const AwardTable::Award &award);
    void buildProgram();

    QtLaurel *m_view;
    QString m_vertexShaderFile;
    QString m_logFile;
    QString m_modelName;
    QString m_fragmentShaderFile;
    QString m_textureName;
    int m_materialIndex;
    bool m_whiteColour;
    double m_tilt;
    double m_speed;
    float m_scale;
    CMaterial m_material;
    QvStl m_mesh;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    std::unique_ptr<QOpenGLTexture> m_texture;

private:
    void loadMesh();
    void loadTexture();
};

#endif
