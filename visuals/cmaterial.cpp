/*
 * Turns a preset index into fixed-function material values and hands them to OpenGL for front
 * faces. Choosing a preset only copies numbers from the table into the object, so it needs no
 * context; the two apply methods make GL calls and need a current one. A new choice therefore
 * shows only once apply() has run again. applyColor() works from its argument alone and leaves the
 * stored preset as it was.
 */
#include "cmaterial.h"

#include <GL/gl.h>

#include <array>

namespace {

// The table fills these members by position, so their order must match its rows. Each colour is
// red, green, blue, alpha; Emerald, for example, carries an alpha of 0.55 in all three.
struct Preset
{
    std::array<float, 4> ambient;
    std::array<float, 4> diffuse;
    std::array<float, 4> specular;
    // The specular exponent. OpenGL accepts 0 to 128 and rejects anything else with
    // GL_INVALID_VALUE; the largest in the table is 89.6.
    float shininess;
};

// The classic fixed-function material presets, by index; the last row is
// the neutral entry the visuals start from.
const std::array<Preset, 31> presets = {{
    // 0 Brass
    {{0.329412f, 0.223529f, 0.027451f, 1.0f}, {0.780392f, 0.568627f, 0.113725f, 1.0f},
     {0.992157f, 0.941176f, 0.807843f, 1.0f}, 27.8974f},
    // 1 Bronze
    {{0.2125f, 0.1275f, 0.054f, 1.0f}, {0.714f, 0.4284f, 0.18144f, 1.0f},
     {0.393548f, 0.271906f, 0.166721f, 1.0f}, 25.6f},
    // 2 Polished bronze
    {{0.25f, 0.148f, 0.06475f, 1.0f}, {0.4f, 0.2368f, 0.1036f, 1.0f},
     {0.774597f, 0.458561f, 0.200621f, 1.0f}, 76.8f},
    // 3 Chrome
    {{0.25f, 0.25f, 0.25f, 1.0f}, {0.4f, 0.4f, 0.4f, 1.0f},
     {0.774597f, 0.774597f, 0.774597f, 1.0f}, 76.8f},
    // 4 Copper
    {{0.19125f, 0.0735f, 0.0225f, 1.0f}, {0.7038f, 0.27048f, 0.0828f, 1.0f},
     {0.256777f, 0.137622f, 0.086014f, 1.0f}, 12.8f},
    // 5 Polished copper
    {{0.2295f, 0.08825f, 0.0275f, 1.0f}, {0.5508f, 0.2118f, 0.066f, 1.0f},
     {0.580594f, 0.223257f, 0.0695701f, 1.0f}, 51.2f},
    // 6 Gold
    {{0.24725f, 0.1995f, 0.0745f, 1.0f}, {0.75164f, 0.60648f, 0.22648f, 1.0f},
     {0.628281f, 0.555802f, 0.366065f, 1.0f}, 51.2f},
    // 7 Polished gold
    {{0.24725f, 0.2245f, 0.0645f, 1.0f}, {0.34615f, 0.3143f, 0.0903f, 1.0f},
     {0.797357f, 0.723991f, 0.208006f, 1.0f}, 83.2f},
    // 8 Tin
    {{0.105882f, 0.058824f, 0.113725f, 1.0f}, {0.427451f, 0.470588f, 0.541176f, 1.0f},
     {0.333333f, 0.333333f, 0.521569f, 1.0f}, 9.84615f},
    // 9 Silver
    {{0.19225f, 0.19225f, 0.19225f, 1.0f}, {0.50754f, 0.50754f, 0.50754f, 1.0f},
     {0.508273f, 0.508273f, 0.508273f, 1.0f}, 51.2f},
    // 10 Polished silver
    {{0.23125f, 0.23125f, 0.23125f, 1.0f}, {0.2775f, 0.2775f, 0.2775f, 1.0f},
     {0.773911f, 0.773911f, 0.773911f, 1.0f}, 89.6f},
    // 11 Emerald
    {{0.0215f, 0.1745f, 0.0215f, 0.55f}, {0.07568f, 0.61424f, 0.07568f, 0.55f},
     {0.633f, 0.727811f, 0.633f, 0.55f}, 76.8f},
    // 12 Jade
    {{0.135f, 0.2225f, 0.1575f, 0.95f}, {0.54f, 0.89f, 0.63f, 0.95f},
     {0.316228f, 0.316228f, 0.316228f, 0.95f}, 12.8f},
    // 13 Obsidian
    {{0.05375f, 0.05f, 0.06625f, 0.82f}, {0.18275f, 0.17f, 0.22525f, 0.82f},
     {0.332741f, 0.328634f, 0.346435f, 0.82f}, 38.4f},
    // 14 Perl
    {{0.25f, 0.20725f, 0.20725f, 0.922f}, {1.0f, 0.829f, 0.829f, 0.922f},
     {0.296648f, 0.296648f, 0.296648f, 0.922f}, 11.264f},
    // 15 Ruby
    {{0.1745f, 0.01175f, 0.01175f, 0.55f}, {0.61424f, 0.04136f, 0.04136f, 0.55f},
     {0.727811f, 0.626959f, 0.626959f, 0.55f}, 76.8f},
    // 16 Sapphire
    {{0.01175f, 0.01175f, 0.1745f, 0.55f}, {0.04136f, 0.04136f, 0.61424f, 0.55f},
     {0.626959f, 0.626959f, 0.727811f, 0.55f}, 76.8f},
    // 17 Turquoise
    {{0.1f, 0.18725f, 0.1745f, 0.8f}, {0.396f, 0.74151f, 0.69102f, 0.8f},
     {0.297254f, 0.30829f, 0.306678f, 0.8f}, 12.8f},
    // 18 Black plastic
    {{0.0f, 0.0f, 0.0f, 1.0f}, {0.01f, 0.01f, 0.01f, 1.0f},
     {0.5f, 0.5f, 0.5f, 1.0f}, 32.0f},
    // 19 Cyan plastic
    {{0.0f, 0.1f, 0.06f, 1.0f}, {0.0f, 0.5098039f, 0.5098039f, 1.0f},
     {0.5f, 0.5f, 0.5f, 1.0f}, 32.0f},
    // 20 Green plastic
    {{0.0f, 0.0f, 0.0f, 1.0f}, {0.1f, 0.35f, 0.1f, 1.0f},
     {0.45f, 0.55f, 0.45f, 1.0f}, 32.0f},
    // 21 Red plastic
    {{0.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f, 1.0f},
     {0.7f, 0.6f, 0.6f, 1.0f}, 32.0f},
    // 22 White plastic
    {{0.0f, 0.0f, 0.0f, 1.0f}, {0.55f, 0.55f, 0.55f, 1.0f},
     {0.7f, 0.7f, 0.7f, 1.0f}, 32.0f},
    // 23 Yellow plastic
    {{0.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f},
     {0.6f, 0.6f, 0.5f, 1.0f}, 32.0f},
    // 24 Black rubber
    {{0.02f, 0.02f, 0.02f, 1.0f}, {0.01f, 0.01f, 0.01f, 1.0f},
     {0.4f, 0.4f, 0.4f, 1.0f}, 10.0f},
    // 25 Cyan rubber
    {{0.0f, 0.05f, 0.05f, 1.0f}, {0.4f, 0.5f, 0.5f, 1.0f},
     {0.04f, 0.7f, 0.7f, 1.0f}, 10.0f},
    // 26 Green rubber
    {{0.0f, 0.05f, 0.0f, 1.0f}, {0.4f, 0.5f, 0.4f, 1.0f},
     {0.04f, 0.7f, 0.04f, 1.0f}, 10.0f},
    // 27 Red rubber
    {{0.05f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.4f, 0.4f, 1.0f},
     {0.7f, 0.04f, 0.04f, 1.0f}, 10.0f},
    // 28 White rubber
    {{0.05f, 0.05f, 0.05f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f},
     {0.7f, 0.7f, 0.7f, 1.0f}, 10.0f},
    // 29 Yellow rubber
    {{0.05f, 0.05f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.4f, 1.0f},
     {0.7f, 0.7f, 0.04f, 1.0f}, 10.0f},
    // 30 No material
    {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
     {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f},
}};

// Kept in step with the table by hand: a row inserted ahead of the neutral one moves it to 31, and
// the constructor would then start from a different material.
constexpr int noMaterial = 30;

// Always gives four elements, the number glMaterialfv reads for a colour when apply() passes it
// the bare pointer.
QVector<float> toVector(const std::array<float, 4> &values)
{
    return QVector<float>{values[0], values[1], values[2], values[3]};
}

} // namespace

CMaterial::CMaterial(int index)
{
    // An index outside the table would leave nothing for apply() to send,
    // so such a material starts from the neutral entry.
    setMaterial(noMaterial);
    // Overwrites the neutral values when the index is in the table. With 40 the zeros stay,
    // although index() then returns 40.
    setMaterial(index);
}

CMaterial::~CMaterial() = default;

// Accepts 0 to 30. Any other index is remembered but changes no colours: after setMaterial(6) and
// then setMaterial(31), index() returns 31 while apply() still sends gold.
void CMaterial::setMaterial(int index)
{
    m_index = index;
    if (index < 0 || index >= int(presets.size()))
        return;
    const Preset &preset = presets[std::size_t(index)];
    m_ambient = toVector(preset.ambient);
    m_diffuse = toVector(preset.diffuse);
    m_specular = toVector(preset.specular);
    m_shininess = preset.shininess;
}

// Relies on the constructor having filled all three vectors, since the GL reads four floats
// through each pointer without knowing their length. The values stay in the current context until
// another material call replaces them; back faces are not touched.
void CMaterial::apply() const
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, m_ambient.constData());
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m_diffuse.constData());
    glMaterialfv(GL_FRONT, GL_SPECULAR, m_specular.constData());
    glMaterialf(GL_FRONT, GL_SHININESS, m_shininess);
}

// Builds a matte material from one colour: a fifth of it as ambient, four fifths as diffuse and no
// highlight. A green component of 0.5 becomes 0.1 ambient and 0.4 diffuse.
void CMaterial::applyColor(const QColor &color) const
{
    const float r = float(color.redF());
    const float g = float(color.greenF());
    const float b = float(color.blueF());
    // Alpha is passed on unscaled, because fixed-function lighting takes the lit vertex's alpha
    // from the diffuse material; scaling it by 0.8 would make an opaque colour translucent under
    // blending.
    const float a = float(color.alphaF());
    const GLfloat ambient[] = {0.2f * r, 0.2f * g, 0.2f * b, a};
    const GLfloat diffuse[] = {0.8f * r, 0.8f * g, 0.8f * b, a};
    const GLfloat specular[] = {0.0f, 0.0f, 0.0f, a};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    // Replaces the exponent an earlier apply() may have left in the context, so the result does
    // not depend on what was drawn before.
    glMaterialf(GL_FRONT, GL_SHININESS, 0.0f);
}
