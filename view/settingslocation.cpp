#include "settingslocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#ifdef Q_OS_WIN
// Qt reads only the read-only attribute unless asked to look at the ACLs,
// and System32 carries no such attribute.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

namespace {

const QString fileName = QStringLiteral("Trophex.ini");

bool isWritable(const QFileInfo &info)
{
#ifdef Q_OS_WIN
    ++qt_ntfs_permission_lookup;
    const bool writable = info.isWritable();
    --qt_ntfs_permission_lookup;
    return writable;
#else
    return info.isWritable();
#endif
}

bool canWriteInto(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && isWritable(info);
}

} // namespace

SettingsLocation::Paths SettingsLocation::choose(const QString &besideFolder, const QString &userFile)
{
    const QString beside = QDir(besideFolder).filePath(fileName);
    const QFileInfo besideInfo(beside);
    const bool besideWorks = besideInfo.exists() ? besideInfo.isFile() && isWritable(besideInfo)
                                                 : canWriteInto(besideFolder);
    Paths paths;
    paths.userFolder = QFileInfo(userFile).absolutePath();
    if (besideWorks) {
        paths.file = beside;
        return paths;
    }
    paths.file = userFile;
    // An administrator's read-only file beside the executable gives the
    // defaults until the user first saves.
    if (besideInfo.isFile())
        paths.defaults = beside;
    return paths;
}

const SettingsLocation::Paths &SettingsLocation::current()
{
    static const Paths paths = [] {
        // Qt's INI location for the user: $XDG_CONFIG_HOME or ~/.config on
        // Linux, %APPDATA% on Windows.
        const QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Trophex"),
                             QStringLiteral("Trophex"));
        return choose(QCoreApplication::applicationDirPath(), user.fileName());
    }();
    return paths;
}

QString SettingsLocation::writablePath(const QString &path)
{
    const QFileInfo info(path);
    if (canWriteInto(info.absolutePath()) && (!info.exists() || isWritable(info)))
        return path;
    const QString folder = current().userFolder;
    QDir().mkpath(folder);
    return QDir(folder).filePath(info.fileName());
}

QString SettingsLocation::writeFailure(const QString &file)
{
    const QFileInfo info(file);
    if (info.isDir())
        return QCoreApplication::translate("SettingsLocation", "a folder is in the way");
    if (!QDir().mkpath(info.absolutePath()))
        return QCoreApplication::translate("SettingsLocation", "its folder cannot be created");
    // The same temporary file and rename that QSettings uses, cancelled.
    QSaveFile probe(file);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    const bool written = probe.write("[General]\nFilter=0\nModel=0\n") > 0 && probe.flush();
    const QString reason = probe.errorString();
    probe.cancelWriting();
    if (written)
        return QString();
    return reason.isEmpty() ? QCoreApplication::translate("SettingsLocation", "the disk may be full") : reason;
}
