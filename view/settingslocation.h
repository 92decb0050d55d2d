#ifndef SETTINGSLOCATION_H
#define SETTINGSLOCATION_H

#include <QString>

// Where the settings file and the GLSL build logs live. Beside the executable
// when that can be written (portable copies, build folders), else in the
// user's configuration folder, so an installed copy still keeps its choices.
namespace SettingsLocation {

struct Paths
{
    QString file;      // read and written
    QString defaults;  // read while file does not exist yet; may be empty
    QString userFolder;
};

// besideFolder: the executable's folder; userFile: Qt's per-user INI file.
Paths choose(const QString &besideFolder, const QString &userFile);

// The choice for this process, made on first use.
const Paths &current();

// path itself when its folder can be written, else the same name in the
// user's folder (created on demand).
QString writablePath(const QString &path);

// Tries writing the file's folder as a save would, creating the folder if
// needed; empty when that works, else why not, in the system's words.
QString writeFailure(const QString &file);

} // namespace SettingsLocation

#endif
