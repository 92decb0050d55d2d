#ifndef QTLAUREL_H
#define QTLAUREL_H

#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QString>
#include <memory>

class QtOpenGLCubeMap;
class QvVisual;

// The OpenGL view every mode shows: holds the award and filter choice, the
// environment map and the current award visual, and repaints every 25 ms.
class QtLaurel : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit QtLaurel(QWidget *parent = nullptr);
    ~QtLaurel() override;

    int award() const { return m_award; }
    int filter() const { return m_filter; }
    void setAward(int index);
    void setFilter(int index);
    // Writes the choice; false when the file cannot be written.
    bool saveSettings();
    QString settingsFile() const { return m_settingsFile; }
    // Why this view cannot draw (no OpenGL, or its programs do not build);
    // empty while it can.
    QString unavailableReason() const { return m_unavailableReason; }
    double frameTime() const { return m_frameTime; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void unavailable(const QString &reason);

protected:
    void timerEvent(QTimerEvent *event) override;
    void initializeGL() override;
    void resizeEvent(QResizeEvent *event) override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void loadSettings();
    void updateProjection();
    void giveUp(const QString &reason);

    QString m_settingsFile;
    QString m_settingsDefaults;
    QString m_unavailableReason;
    int m_filter = 0;
    int m_award = 5;
    double m_frameTime = 0.0;
    bool m_resizing = false;
    std::unique_ptr<QElapsedTimer> m_frameClock;
    std::unique_ptr<QtOpenGLCubeMap> m_cubeMap;
    std::unique_ptr<QvVisual> m_visual;
};

#endif
