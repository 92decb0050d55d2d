/*
 * Draws a single point through a shader program and returns the colour it wrote as four floats. A
 * compatibility-profile context must be current from construction to destruction, since the
 * probe's target, textures and material live in it. A test links a program first, either an
 * award's own or one that evaluates a single expression with the award's functions, checks that it
 * is not null, and passes it to `run` with the inputs of the point. The material is GL state that
 * stays in force from one run to the next until it is set again.
 */
#ifndef SHADERPROBE_H
#define SHADERPROBE_H

#include <QFile>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <memory>

#include <GL/gl.h>

// Runs one fragment of an award's real program: a single point whose model-space
// position, normal and texture coordinates are given, with identity model-view
// and a one-pixel float target, so the program's output is read back unclamped.
// The environment is plain white and the award texture plain green, so every
// region's colour is known from the formulas.
class ShaderProbe : protected QOpenGLFunctions
{
public:
    // The inputs of one run. What a test leaves out is zero, except the normal, which points along
    // +z towards the viewer.
    struct Fragment
    {
        QVector3D vertex;
        QVector3D normal = QVector3D(0.0f, 0.0f, 1.0f);
        QVector2D texture;
        int filter = 0;
        QVector3D center;
        float time = 0.0f;
    };

    ShaderProbe()
    {
        initializeOpenGLFunctions();
        QOpenGLFramebufferObjectFormat format;
        format.setInternalTextureFormat(0x8814); // GL_RGBA32F
        m_target = std::make_unique<QOpenGLFramebufferObject>(1, 1, format);
        const GLubyte white[] = {255, 255, 255, 255};
        const GLubyte green[] = {0, 255, 0, 255};
        glGenTextures(1, &m_cubeMap);
        glBindTexture(0x8513, m_cubeMap); // GL_TEXTURE_CUBE_MAP
        // The six face targets have consecutive values, 0x8515 to 0x851A. All six must be filled
        // with the same size and format, or the cube map is incomplete.
        for (GLenum face = 0x8515; face < 0x8515 + 6; ++face) // +X .. -Z
            glTexImage2D(face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps; with only level 0 given, the texture would
        // be incomplete without this.
        glTexParameteri(0x8513, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(0x8513, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Pure red ambient with black diffuse and specular, until a test sets its own.
        setMaterial(QVector4D(1.0f, 0.0f, 0.0f, 1.0f), QVector4D(), QVector4D(), 10.0f);
    }
    ~ShaderProbe()
    {
        glDeleteTextures(1, &m_texture);
        glDeleteTextures(1, &m_cubeMap);
    }

    static QByteArray source(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The award's program as the bundle holds it.
    static std::unique_ptr<QOpenGLShaderProgram> awardProgram(const QString &award)
    {
        // Null if either stage fails to compile or the program fails to link.
        return link(source(QStringLiteral(":/shader/fragment%1.glsl").arg(award)));
    }

    // The award's fragment text with its main renamed and a main of our own that
    // writes `expression`, so the shared functions run exactly as assembled.
    static std::unique_ptr<QOpenGLShaderProgram> functionProgram(const QString &award, const QByteArray &expression)
    {
        QByteArray text = source(QStringLiteral(":/shader/fragment%1.glsl").arg(award));
        // Matches this exact spelling only. With any other, the text would keep its own main
        // beside the added one and fail to compile, giving null.
        text.replace("void main(void)", "void awardMain(void)");
        // Appended last, so `expression` can call whatever the award's text declares, and can read
        // `uProbe`. It must be a vec4.
        text += "uniform vec4 uProbe;\nvoid main(void)\n{\n    gl_FragColor = " + expression + ";\n}\n";
        return link(text);
    }

    static std::unique_ptr<QOpenGLShaderProgram> link(const QByteArray &fragment)
    {
        auto program = std::make_unique<QOpenGLShaderProgram>();
        const bool linked = program->addShaderFromSourceCode(QOpenGLShader::Vertex, source(QStringLiteral(":/shader/vertex.glsl")))
                && program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) && program->link();
        // The program's log goes with it, so a caller learns only that it failed.
        if (!linked)
            program.reset();
        return program;
    }

    void setMaterial(const QVector4D &ambient, const QVector4D &diffuse, const QVector4D &specular, float shininess)
    {
        const auto send = [](GLenum name, const QVector4D &colour) {
            // glMaterialfv reads four consecutive floats, so the components are laid out in an
            // array.
            const GLfloat values[] = {colour.x(), colour.y(), colour.z(), colour.w()};
            glMaterialfv(GL_FRONT, name, values);
        };
        send(GL_AMBIENT, ambient);
        send(GL_DIFFUSE, diffuse);
        send(GL_SPECULAR, specular);
        glMaterialf(GL_FRONT, GL_SHININESS, shininess);
    }

    QVector4D run(QOpenGLShaderProgram &program, const Fragment &fragment, const QVector4D &probe = QVector4D())
    {
        m_target->bind();
        glViewport(0, 0, 1, 1);
        // If no fragment is written, for instance after a discard, the pixel keeps -1 in every
        // channel, which tells it apart from a black result.
        glClearColor(-1.0f, -1.0f, -1.0f, -1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const QVector3D p = fragment.vertex;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A box of side 2 around the point, so it lands in the middle of the only pixel wherever
        // it lies. The eye looks along -z: for z = 3 the planes are at -4 and -2, and the point,
        // at distance -3, is halfway.
        glOrtho(p.x() - 1.0, p.x() + 1.0, p.y() - 1.0, p.y() + 1.0, -p.z() - 1.0, 1.0 - p.z());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(0x8513, m_cubeMap);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // Uniforms go to the bound program, so binding comes first. Names a program lacks are
        // ignored, as `uProbe` is in one that does not declare it.
        program.bind();
        program.setUniformValue("uCubeMap", 0);
        program.setUniformValue("uTexture", 1);
        program.setUniformValue("uFilter", fragment.filter);
        program.setUniformValue("uCenter", fragment.center);
        program.setUniformValue("uTime", fragment.time);
        program.setUniformValue("uProbe", probe);
        glBegin(GL_POINTS);
        // The vertex call takes the normal and texture coordinates current at that moment, so both
        // are set before it.
        glNormal3f(fragment.normal.x(), fragment.normal.y(), fragment.normal.z());
        glTexCoord2f(fragment.texture.x(), fragment.texture.y());
        glVertex3f(p.x(), p.y(), p.z());
        glEnd();
        program.release();
        QVector4D result;
        // Reads from the bound framebuffer, so it must come before the target is released.
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, &result[0]);
        m_target->release();
        return result;
    }

private:
    std::unique_ptr<QOpenGLFramebufferObject> m_target;
    GLuint m_cubeMap = 0;
    GLuint m_texture = 0;
};

#endif
