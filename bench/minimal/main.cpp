// The yardstick for start-up: the least a Qt program needs to put one
// OpenGL triangle on a full-screen QOpenGLWidget.
#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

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
    view.showFullScreen();
    return application.exec();
}
