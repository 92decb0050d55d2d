// The yardstick for start-up and memory: the least a Qt program needs to put
// one OpenGL triangle on a full-screen QOpenGLWidget. `--samples 4` asks for
// the saver's multisampled context, so that the comparison leaves out what
// the platform spends on multisampling.
#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScreen>

#include <GL/gl.h>

class MinimalView : public QOpenGLWidget, protected QOpenGLFunctions
{
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }

    void paintGL() override
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        glColor3f(1.0f, 1.0f, 1.0f);
        glVertex2f(-0.8f, -0.8f);
        glVertex2f(0.8f, -0.8f);
        glVertex2f(0.0f, 0.8f);
        glEnd();
    }
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    MinimalView view;
    const QStringList arguments = QCoreApplication::arguments();
    const int samplesAt = arguments.indexOf(QStringLiteral("--samples"));
    if (samplesAt > 0 && samplesAt + 1 < arguments.size()) {
        QSurfaceFormat format = view.format();
        format.setSamples(arguments.at(samplesAt + 1).toInt());
        view.setFormat(format);
    }
    // As the saver does: without a window manager (Xvfb) showFullScreen alone
    // leaves the default size.
    view.setGeometry(QGuiApplication::primaryScreen()->geometry());
    view.showFullScreen();
    return application.exec();
}
