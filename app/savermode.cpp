/*
 * Picks the program's mode from a single letter; a missing, too short or unknown switch means the
 * settings.
 */
#include "savermode.h"

SaverMode saverMode(const QStringList &arguments)
{
    if (arguments.size() < 2 || arguments.at(1).size() < 2)
        return SaverMode::Settings;
    const QChar mode = arguments.at(1).at(1).toLower();
    if (mode == QLatin1Char('p'))
        return SaverMode::Preview;
    if (mode == QLatin1Char('s'))
        return SaverMode::Saver;
    return SaverMode::Settings;
}
