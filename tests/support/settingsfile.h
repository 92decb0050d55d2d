#ifndef SETTINGSFILE_H
#define SETTINGSFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// The settings file a view of the given program reads when it is given
// none, as the settings dialog's preview and the saver are: by default this
// test's own.
inline QString settingsPath(const QString &executable = QCoreApplication::applicationFilePath())
{
    return QFileInfo(executable).absolutePath() + QStringLiteral("/Trophex.ini");
}

// Replaces the file at `path` by exactly `text`.
inline bool writeSettings(const QString &path, const QByteArray &text)
{
    QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

inline QByteArray readSettings(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Points Qt's per-user configuration folder at one of this run's own, so a
// test never writes into the real user's.
class OwnConfigHome
{
public:
    OwnConfigHome() { qputenv("XDG_CONFIG_HOME", m_folder.path().toLocal8Bit()); }

private:
    QTemporaryDir m_folder;
};

} // namespace TestSupport

#endif
