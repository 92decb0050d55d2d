#ifndef AWARDTABLE_H
#define AWARDTABLE_H

#include <QString>

#include <array>

// The eight awards and six colour filters as data: their stored index, the
// one-word name the command line takes, and the label the user sees.
namespace AwardTable {

struct Row
{
    int index;
    const char *key;
    const char *label;
};

extern const std::array<Row, 8> awards;
extern const std::array<Row, 6> filters;

// The index for a row's key or for a number in the table's range; -1 otherwise.
template<std::size_t N>
int indexOf(const std::array<Row, N> &rows, const QString &nameOrIndex)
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
