#ifndef AWARDTABLE_H
#define AWARDTABLE_H

#include <QString>

#include <array>

// The eight awards and six colour filters as data: their stored index, the
// one-word name the command line takes, and the label the user sees; an
// award's row also holds everything its visual draws it with.
namespace AwardTable {

struct Row
{
    int index;
    const char *key;
    const char *label;
};

struct Award : Row
{
    // Base name of the mesh, ":/model/<model>.stl" and ".buf".
    const char *model;
    // Base name of the surface texture, ":/texture/<texture>.png"; empty for none.
    const char *texture;
    // Preset of the material table.
    int material;
    // Drawn with a white colour material instead of the preset.
    bool whiteColour;
    float scale;
    // Degrees about X, and degrees per millisecond of frame time about Y.
    double tilt;
    double speed;
};

extern const std::array<Award, 8> awards;
extern const std::array<Row, 6> filters;

// The index for a row's key or for a number in the table's range; -1 otherwise.
template<typename Entry, std::size_t N>
int indexOf(const std::array<Entry, N> &rows, const QString &nameOrIndex)
{
    bool isNumber = false;
    const int number = nameOrIndex.toInt(&isNumber);
    for (const Row &row : rows) {
        if (isNumber ? number == row.index : nameOrIndex == QLatin1String(row.key))
            return row.index;
    }
    return -1;
}

} // namespace AwardTable

#endif
