#ifndef SAVERMODE_H
#define SAVERMODE_H

#include <QStringList>

enum class SaverMode { Settings, Preview, Saver };

// The screen-saver host's switch: only the second character of the first
// argument counts, folded to lower case, so /s, -S and /s:1 all mean the saver.
SaverMode saverMode(const QStringList &arguments);

#endif
