#ifndef QTLAUREL_H
#define QTLAUREL_H

#include "visuals/qtopenglcubemap.h"

#include <QBasicTimer>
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
    // Keeps the choice where this installation can (see SettingsLocation).
    explicit QtLaurel(QWidget *parent = nullptr);
    // Keeps the choice in the given settings file instead of the usual one;
    // an empty path reads nothing.
    explicit QtLaurel(const QString &settingsFile, QWidget *parent = nullptr);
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
    QvVisual *visual() const { return m_visual.get(); }
    // Paints one frame as a repaint would, but at the given frame time, and
    // returns it; the frame clock is left alone. Tests and tools draw so.
    QImage grabFrame(double frameTime);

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
    // The visual of an award index; a subclass may build it otherwise.
    virtual std::unique_ptr<QvVisual> createVisual(int award);

private:
    void cleanup();
    // settingsDefaults: read while settingsFile does not exist yet.
    QtLaurel(const QString &settingsFile, const QString &settingsDefaults, QWidget *parent);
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
    std::optional<double> m_pinnedFrameTime;
    QElapsedTimer m_frameClock;
    // One, however many contexts the view is given.
    QBasicTimer m_frameTimer;
    QtOpenGLCubeMap m_cubeMap;
    std::unique_ptr<QvVisual> m_visual;
};

#endif
