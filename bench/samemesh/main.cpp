// The yardstick with the saver's own load: the plainest Qt program that shows
// one binary STL turning under one light in a 4-sample full-screen view. It
// uploads the file's positions and face normals as they are, so start-up and
// memory beside it leave out what any viewer of that mesh has to pay.
// Usage: trophex_samemesh <file.stl>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTextStream>
#include <QVector3D>

#include <cstring>
#include <vector>

namespace {

const char *const vertexShader = R"(
attribute vec3 position;
attribute vec3 normal;
uniform mat4 modelView;
uniform mat4 projection;
uniform mat3 normalMatrix;
varying vec3 eyeNormal;
void main()
{
    eyeNormal = normalMatrix * normal;
    gl_Position = projection * modelView * vec4(position, 1.0);
}
)";

const char *const fragmentShader = R"(
varying vec3 eyeNormal;
uniform vec3 lightDirection;
void main()
{
    float diffuse = max(dot(normalize(eyeNormal), lightDirection), 0.0);
    gl_FragColor = vec4(vec3(0.85, 0.7, 0.3) * (0.25 + 0.75 * diffuse), 1.0);
}
)";

// Per vertex: the position, then its triangle's normal, as stored in the file.
struct Mesh
{
    std::vector<float> vertices;
    QVector3D low;
    QVector3D high;
};

bool readStl(const QString &path, Mesh *mesh)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const uchar *bytes = size >= 84 ? file.map(0, size) : nullptr;
    if (!bytes)
        return false;
    quint32 count = 0;
    std::memcpy(&count, bytes + 80, 4);
    if (quint64(size) < 84 + 50 * quint64(count))
        return false;

    mesh->vertices.resize(std::size_t(count) * 3 * 6);
    mesh->low = QVector3D(1e30f, 1e30f, 1e30f);
    mesh->high = -mesh->low;
    float *out = mesh->vertices.data();
    for (quint32 t = 0; t < count; ++t) {
        float record[12];
        std::memcpy(record, bytes + 84 + 50 * std::size_t(t), sizeof record);
        for (int corner = 0; corner < 3; ++corner) {
            const QVector3D p(record[3 + 3 * corner], record[4 + 3 * corner], record[5 + 3 * corner]);
            mesh->low = QVector3D(qMin(mesh->low.x(), p.x()), qMin(mesh->low.y(), p.y()), qMin(mesh->low.z(), p.z()));
            mesh->high = QVector3D(qMax(mesh->high.x(), p.x()), qMax(mesh->high.y(), p.y()), qMax(mesh->high.z(), p.z()));
            std::memcpy(out, record + 3 + 3 * corner, 3 * sizeof(float));
            std::memcpy(out + 3, record, 3 * sizeof(float));
            out += 6;
        }
    }
    return true;
}

class MeshView : public QOpenGLWidget, protected QOpenGLFunctions
{
public:
    explicit MeshView(Mesh mesh)
        : m_mesh(std::move(mesh))
    {
        QSurfaceFormat surfaceFormat = format();
        surfaceFormat.setSamples(4);
        setFormat(surfaceFormat);
    }

    ~MeshView() override
    {
        // The buffer belongs to this view's context; the program is freed
        // with the context's share group.
        makeCurrent();
        m_buffer.destroy();
        doneCurrent();
    }

protected:
    void initializeGL() override
    {
        initializeOpenGLFunctions();
        glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        m_program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertexShader);
        m_program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentShader);
        m_program.bindAttributeLocation("position", 0);
        m_program.bindAttributeLocation("normal", 1);
        m_program.link();

        m_buffer.create();
        m_buffer.bind();
        m_buffer.allocate(m_mesh.vertices.data(), int(m_mesh.vertices.size() * sizeof(float)));
        m_vertexCount = int(m_mesh.vertices.size() / 6);
        // The GL holds its own copy from here on.
        m_mesh.vertices = std::vector<float>();

        // Turns about the vertical axis like the saver, so frames keep coming.
        m_clock.start();
        startTimer(25);
    }

    // QOpenGLWidget paints inside every resize, and the repaint that follows
    // paints again before anything reaches the screen: draw once, as the
    // saver does.
    void resizeEvent(QResizeEvent *event) override
    {
        m_resizing = true;
        QOpenGLWidget::resizeEvent(event);
        m_resizing = false;
    }

    void resizeGL(int w, int h) override
    {
        m_projection.setToIdentity();
        m_projection.perspective(30.0f, float(w) / float(qMax(h, 1)), 0.1f, 100.0f);
    }

    void paintGL() override
    {
        // The view's framebuffer has a packed depth-stencil buffer: clearing
        // both parts at once spares a masked clear.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (m_resizing)
            return;
        const QVector3D centre = (m_mesh.low + m_mesh.high) / 2.0f;
        const float radius = (m_mesh.high - m_mesh.low).length() / 2.0f;
        QMatrix4x4 modelView;
        modelView.translate(0.0f, 0.0f, -4.0f);
        modelView.rotate(float(m_clock.elapsed()) * 0.02f, 0.0f, 1.0f, 0.0f);
        // The models stand along z.
        modelView.rotate(-90.0f, 1.0f, 0.0f, 0.0f);
        modelView.scale(1.0f / qMax(radius, 1e-6f));
        modelView.translate(-centre);

        m_program.bind();
        m_program.setUniformValue("modelView", modelView);
        m_program.setUniformValue("projection", m_projection);
        m_program.setUniformValue("normalMatrix", modelView.normalMatrix());
        m_program.setUniformValue("lightDirection", QVector3D(0.3f, 0.5f, 1.0f).normalized());
        m_buffer.bind();
        m_program.enableAttributeArray(0);
        m_program.enableAttributeArray(1);
        m_program.setAttributeBuffer(0, GL_FLOAT, 0, 3, 6 * sizeof(float));
        m_program.setAttributeBuffer(1, GL_FLOAT, 3 * sizeof(float), 3, 6 * sizeof(float));
        glDrawArrays(GL_TRIANGLES, 0, m_vertexCount);
    }

    void timerEvent(QTimerEvent *) override { update(); }

private:
    Mesh m_mesh;
    QOpenGLShaderProgram m_program;
    QOpenGLBuffer m_buffer{QOpenGLBuffer::VertexBuffer};
    QMatrix4x4 m_projection;
    QElapsedTimer m_clock;
    int m_vertexCount = 0;
    bool m_resizing = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    Mesh mesh;
    if (arguments.size() < 2 || !readStl(arguments.at(1), &mesh)) {
        QTextStream(stderr) << "usage: trophex_samemesh <binary STL file>\n";
        return 2;
    }
    MeshView view(std::move(mesh));
    // As the saver does: without a window manager (Xvfb) showFullScreen alone
    // leaves the default size.
    view.setGeometry(QGuiApplication::primaryScreen()->geometry());
    view.showFullScreen();
    return application.exec();
}
