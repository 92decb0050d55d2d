#ifndef SETTINGSFILE_H
#define SETTINGSFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace TestSupport {

// The settings file a view reads when it is given none: the one the
// settings dialog and the program itself use.
inline QString settingsPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Trophex.ini");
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

} // namespace TestSupport

#endif
