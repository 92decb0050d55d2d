#ifndef QTLAUREL_H
#define QTLAUREL_H

#include "visuals/qtopenglcubemap.h"

#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QString>
#include <memory>
#include <optional>

class QvVisual;

// The OpenGL view every mode shows: holds the award and filter choice, the
// environment map and the current award visual, and repaints every 25 ms.
class QtLaurel : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit QtLaurel(QWidget *parent = nullptr);
    // Keeps the choice in the given settings file instead of the usual one;
    // an empty path reads nothing.
    explicit QtLaurel(const QString &settingsFile, QWidget *parent = nullptr);
    ~QtLaurel() override;

    int award() const { return m_award; }
    int filter() const { return m_filter; }
    void setAward(int index);
    void setFilter(int index);
    void saveSettings();
    double frameTime() const { return m_frameTime; }
    QvVisual *visual() const { return m_visual.get(); }
    // Paints one frame as a repaint would, but at the given frame time, and
    // returns it; the frame clock is left alone. Tests and tools draw so.
    QImage grabFrame(double frameTime);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void timerEvent(QTimerEvent *event) override;
    void initializeGL() override;
    void resizeEvent(QResizeEvent *event) override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    // The visual of an award index; a subclass may build it otherwise.
    virtual std::unique_ptr<QvVisual> createVisual(int award);

private:
    void cleanup();
    static QString defaultSettingsFile();
    void loadSettings();
    void updateProjection();

    QString m_settingsFile;
    int m_filter = 0;
    int m_award = 5;
    double m_frameTime = 0.0;
    bool m_resizing = false;
    std::optional<double> m_pinnedFrameTime;
    QElapsedTimer m_frameClock;
    QtOpenGLCubeMap m_cubeMap;
    std::unique_ptr<QvVisual> m_visual;
};

#endif
