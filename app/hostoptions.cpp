/*
 * Turns a command line into one HostOptions value saying where to draw and with which award and
 * filter, or what to print instead. The first argument decides whether this syntax applies at all;
 * if it does, the arguments are read in order until help, version or the first mistake ends the
 * loop. Places to draw are only noted on the way and weighed against each other after it, so their
 * order does not matter. Nothing is printed here: mistakes travel back to the caller as text.
 */
#include "hostoptions.h"

#include "visuals/awardtable.h"

namespace {

// Long names without dashes; XScreenSaver's hacks take one dash or two.
QString optionName(const QString &argument)
{
    // Tested before the single dash, which "--root" also starts with: the other way round its name
    // would come out as "-root".
    if (argument.startsWith(QLatin1String("--")))
        return argument.mid(2);
    if (argument.startsWith(QLatin1Char('-')))
        return argument.mid(1);
    return QString();
}

// A single dash counts only with a listed name. That leaves "-s" and "-p" to the Windows switches,
// and "root" without a dash gives an empty name, which is not listed either.
bool isHostOption(const QString &argument)
{
    static const QStringList names = {QStringLiteral("root"),  QStringLiteral("window-id"), QStringLiteral("window"),
                                      QStringLiteral("award"), QStringLiteral("filter"),    QStringLiteral("help"),
                                      QStringLiteral("version")};
    // Any double-dash word is ours, so that a mistyped one is reported
    // instead of silently opening the settings dialog.
    return argument.startsWith(QLatin1String("--")) || names.contains(optionName(argument));
}

template<typename Entry, std::size_t N>
QString keys(const std::array<Entry, N> &rows)
{
    QStringList names;
    for (const AwardTable::Row &row : rows)
        names.append(QString::fromLatin1(row.key));
    return names.join(QLatin1String(", "));
}

// "one of a, b, c, or 0..2", from the table itself.
template<typename Entry, std::size_t N>
QString choices(const std::array<Entry, N> &rows)
{
    // The table needs at least one row, since N - 1 is unsigned and would wrap around for none.
    return QStringLiteral("one of %1, or 0..%2").arg(keys(rows)).arg(N - 1);
}

// Starts from fresh defaults, so whatever was read before the mistake is dropped.
HostOptions failure(const QString &message)
{
    HostOptions options;
    options.action = HostOptions::Action::Error;
    options.error = message;
    return options;
}

} // namespace

// Writes *window only on success. "0x1A" gives 26, but "1A" fails because without the prefix it is
// read as decimal; empty text fails too.
bool parseWindowId(const QString &text, HostWindow::Handle *window)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const quint64 id = trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
            ? trimmed.mid(2).toULongLong(&ok, 16)
            : trimmed.toULongLong(&ok, 10);
    // X window ids are 29-bit; zero names no window.
    if (!ok || id == 0 || id > 0xffffffffu)
        return false;
    *window = id;
    return true;
}

HostOptions parseHostOptions(const QStringList &arguments, const QString &hostWindowVariable)
{
    HostOptions options;
    if (arguments.size() < 2 || !isHostOption(arguments.at(1)))
        return options;

    bool root = false;
    bool windowId = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Once the first argument is a host option the others must follow suit: "--root /s" fails
        // here on "/s".
        if (!isHostOption(argument))
            return failure(QStringLiteral("unexpected argument '%1'").arg(argument));
        const QString name = optionName(argument);
        // Help and version return at once, so what follows them goes unchecked, while a mistake
        // before them is still reported.
        if (name == QLatin1String("help")) {
            options.action = HostOptions::Action::Help;
            return options;
        }
        if (name == QLatin1String("version")) {
            options.action = HostOptions::Action::Version;
            return options;
        }
        if (name == QLatin1String("root")) {
            root = true;
            continue;
        }
        // Needs no flag, being the fallback after the loop: "--window --root" still counts as
        // --root.
        if (name == QLatin1String("window"))
            continue;
        const bool takesValue = name == QLatin1String("window-id") || name == QLatin1String("award")
                || name == QLatin1String("filter");
        // Only double-dash words can fail here, as isHostOption has already turned away unlisted
        // single-dash ones.
        if (!takesValue)
            return failure(QStringLiteral("unknown option '%1'").arg(argument));
        if (i + 1 >= arguments.size())
            return failure(QStringLiteral("option '%1' needs a value").arg(argument));
        // Steps over the value so that the loop does not read it as an option. Its look is not
        // considered: in "--window-id --root" the value is "--root", which then fails as an id.
        const QString value = arguments.at(++i);
        if (name == QLatin1String("window-id")) {
            if (!parseWindowId(value, &options.window))
                return failure(QStringLiteral("'%1' is not a window id (hexadecimal 0x... or decimal)").arg(value));
            windowId = true;
        } else if (name == QLatin1String("award")) {
            options.award = AwardTable::indexOf(AwardTable::awards, value);
            if (options.award < 0)
                return failure(QStringLiteral("unknown award '%1' (%2)").arg(value, choices(AwardTable::awards)));
        } else {
            options.filter = AwardTable::indexOf(AwardTable::filters, value);
            if (options.filter < 0)
                return failure(QStringLiteral("unknown filter '%1' (%2)").arg(value, choices(AwardTable::filters)));
        }
    }

    // XScreenSaver's rule: a window id wins over -root, and -root over -window.
    if (windowId) {
        options.action = HostOptions::Action::Embed;
    } else if (root && !hostWindowVariable.isEmpty()) {
        // The variable is read only when --root decides the place, so a malformed one does not
        // matter otherwise.
        if (!parseWindowId(hostWindowVariable, &options.window))
            return failure(QStringLiteral("XSCREENSAVER_WINDOW='%1' is not a window id").arg(hostWindowVariable));
        options.action = HostOptions::Action::Embed;
    } else if (root) {
        options.action = HostOptions::Action::Root;
    } else {
        // Like XScreenSaver's hacks, a window of its own when no place is named.
        options.action = HostOptions::Action::Window;
    }
    return options;
}

QString hostUsage(const QString &program, const QString &settingsFile)
{
    // A single arg call fills all four places in one pass, so a "%2" inside the program name or
    // the path is not replaced in turn.
    return QStringLiteral(
               "Usage: %1 [options]\n"
               "       %1 /s | /p <decimal window handle> | /c\n"
               "\n"
               "Shows an award trophy turning under one light: a 3D screen saver.\n"
               "\n"
               "Screen-saver host options (one dash or two):\n"
               "  --root               draw into the window named by XSCREENSAVER_WINDOW\n"
               "                       (hexadecimal 0x... or decimal), else on the root window\n"
               "  --window-id <id>     draw into that window (0x... or decimal); wins over --root\n"
               "  --window             draw in a window of its own (the default with --award or --filter)\n"
               "  --award <name|index> this run's award: %2\n"
               "  --filter <name|index> this run's filter: %3\n"
               "  --help               print this text\n"
               "  --version            print the version\n"
               "\n"
               "Windows switches: /s the saver on every screen, /p <handle> the preview inside\n"
               "the host's window, anything else or nothing the settings dialog.\n"
               "\n"
               "Settings file: %4\n")
        .arg(program, keys(AwardTable::awards), keys(AwardTable::filters), settingsFile);
}
