// trophex_hostconfig <output.xml>
// Writes XScreenSaver's description of the saver: its command and one choice
// each for the award and the filter, from the program's own table, so the
// names and labels there never drift from the ones the program takes.
#include "visuals/awardtable.h"

#include <QFile>
#include <QTextStream>

namespace {

QString escaped(const char *text)
{
    return QString::fromLatin1(text).toHtmlEscaped();
}

// The first option, without arg-set, is XScreenSaver's default: it passes
// nothing, so the choice made in Trophex's own settings dialog stands.
template<typename Entry, std::size_t N>
void writeSelect(QTextStream &out, const char *id, const char *option, const char *ownChoice,
                 const std::array<Entry, N> &rows)
{
    out << "  <select id=\"" << id << "\">\n";
    out << "    <option id=\"" << id << "-settings\" _label=\"" << ownChoice << "\"/>\n";
    for (const AwardTable::Row &row : rows) {
        out << "    <option id=\"" << row.key << "\" _label=\"" << escaped(row.label) << "\" arg-set=\"" << option
            << ' ' << row.key << "\"/>\n";
    }
    out << "  </select>\n\n";
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);
    out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n"
        << "<screensaver name=\"trophex\" _label=\"Trophex\" gl=\"yes\">\n\n"
        << "  <command arg=\"--root\"/>\n\n";
    writeSelect(out, "award", "--award", "Award as chosen in Trophex's settings", AwardTable::awards);
    writeSelect(out, "filter", "--filter", "Filter as chosen in Trophex's settings", AwardTable::filters);
    out << "  <_description>\n"
        << "An award trophy turns slowly under one light, reflecting its surroundings,\n"
        << "on a textured plinth, with a choice of colour filters.\n"
        << "\n"
        << "Run \"trophex\" for its own settings dialog.\n"
        << "  </_description>\n"
        << "</screensaver>\n";
    out.flush();
    return out.status() == QTextStream::Ok && file.flush() ? 0 : 1;
}
