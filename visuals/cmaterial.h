/*
 * Keeps one preset's colours and shininess on the CPU, filled at construction and replaced by
 * setMaterial, until they are sent to the GL.
 */
#ifndef CMATERIAL_H
#define CMATERIAL_H

#include <QColor>
#include <QVector>

// A fixed-function front-face material taken from a table of named presets.
class CMaterial
{
public:
    explicit CMaterial(int index);
    virtual ~CMaterial();

    void setMaterial(int index);
    void apply() const;
    void applyColor(const QColor &color) const;

    // The index last asked for; when it lies outside the table, the values below come from an
    // earlier choice.
    int index() const { return m_index; }
    const QVector<float> &ambient() const { return m_ambient; }
    const QVector<float> &diffuse() const { return m_diffuse; }
    const QVector<float> &specular() const { return m_specular; }
    float shininess() const { return m_shininess; }

private:
    int m_index = 0;
    QVector<float> m_ambient;
    QVector<float> m_diffuse;
    QVector<float> m_specular;
    float m_shininess = 0.0f;
};

#endif
