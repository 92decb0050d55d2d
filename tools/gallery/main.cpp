// Renders one award with one colour filter at one frame time into a PNG
// through the program's own scene view, shown off screen under the running
// X server; with --ref, compares the picture with a reference instead.
#include "picturediff.h"
#include "view/qtlaurel.h"
#include "visuals/awardtable.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>

// Listing is dealt with first, then the options are checked, one frame is drawn, and saving comes
// before comparing. The exit code is 0 for a listing, a saved picture or a match, and 1 for bad
// options, a failed drawing, a file that cannot be written or read, or a mismatch, so a test
// script can rely on it alone.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a Trophex award into a PNG file, or compares it with a reference."));
    parser.addHelpOption();
    const QCommandLineOption awardOption(QStringLiteral("award"), QStringLiteral("Award name or index 0..7."),
                                         QStringLiteral("award"), QStringLiteral("laurel"));
    const QCommandLineOption filterOption(QStringLiteral("filter"), QStringLiteral("Filter name or index 0..5."),
                                          QStringLiteral("filter"), QStringLiteral("none"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Picture size WxH."),
                                        QStringLiteral("size"), QStringLiteral("480x360"));
    const QCommandLineOption timeOption(QStringLiteral("time"), QStringLiteral("Frame time in ms."),
                                        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption refOption(QStringLiteral("ref"),
                                       QStringLiteral("Reference PNG to compare with; on a mismatch the picture "
                                                      "and a difference picture are written to the current folder."),
                                       QStringLiteral("png"));
    const QCommandLineOption thresholdOption(QStringLiteral("threshold"),
                                             QStringLiteral("Largest share (0..1) of the award's pixels that may differ "
                                                            "from the reference by more than the noise tolerance."),
                                             QStringLiteral("share"), QStringLiteral("0.03"));
    const QCommandLineOption listOption(QStringLiteral("list"),
                                        QStringLiteral("Print the award table (index, key, label, model, texture, "
                                                       "tab-separated) and draw nothing."));
    parser.addOptions({awardOption, filterOption, sizeOption, timeOption, refOption, thresholdOption, listOption});
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write (optional with --ref)."));
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options declared above.
    parser.process(app);

    // Comes before the checks below, since a listing needs neither an output file nor a reference.
    if (parser.isSet(listOption)) {
        QTextStream out(stdout);
        for (const AwardTable::Award &award : AwardTable::awards)
            out << award.index << '\t' << award.key << '\t' << award.label << '\t' << award.model << '\t'
                << award.texture << '\n';
        return 0;
    }

    // "480x360" splits into two parts; "480" gives one and "4x3x2" three, and both are turned down
    // by the count check below.
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    const int award = AwardTable::indexOf(AwardTable::awards, parser.value(awardOption));
    const int filter = AwardTable::indexOf(AwardTable::filters, parser.value(filterOption));
    bool timeIsNumber = false;
    const double time = parser.value(timeOption).toDouble(&timeIsNumber);
    bool thresholdIsNumber = false;
    const double threshold = parser.value(thresholdOption).toDouble(&thresholdIsNumber);
    const QStringList outputs = parser.positionalArguments();
    const bool comparing = parser.isSet(refOption);
    // A negative index marks a name the table does not hold. The output may be left out only when
    // there is a reference to compare with. showHelp ends the process with code 1, so nothing
    // below runs with bad values.
    if (size.size() != 2 || award < 0 || filter < 0 || !timeIsNumber || !thresholdIsNumber || outputs.size() > 1
        || (outputs.isEmpty() && !comparing))
        parser.showHelp(1);

    // No settings file: the choice comes from the options alone.
    QtLaurel view{QString()};
    view.setAward(award);
    view.setFilter(filter);
    // Must be set before show(), which then lays the view out and makes it visible to Qt without
    // putting a window on the screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size.at(0).toInt(), size.at(1).toInt());
    view.show();
    const QImage picture = view.grabFrame(time);
    if (picture.isNull()) {
        QTextStream(stderr) << "no picture drawn\n";
        return 1;
    }
    // PNG is lossless, so quality 0 only asks for the strongest compression and leaves the pixels
    // unchanged. Naming the format makes the file's suffix irrelevant.
    if (!outputs.isEmpty() && !picture.save(outputs.constFirst(), "PNG", 0)) {
        QTextStream(stderr) << "cannot write " << outputs.constFirst() << '\n';
        return 1;
    }
    // The picture is already on disk here, so a given output file is kept even when the comparison
    // below fails.
    if (!comparing)
        return 0;

    const QString refFile = parser.value(refOption);
    const QImage reference(refFile);
    if (reference.isNull()) {
        QTextStream(stderr) << "cannot read the reference " << refFile << '\n';
        return 1;
    }
    const PictureDiff diff(picture, reference);
    QTextStream(stdout) << QFileInfo(refFile).fileName() << ": " << diff.differingShare() << " of the award's pixels differ, "
                        << threshold << " allowed\n";
    // The limit itself still passes: at 0.03, with 20000 award pixels, 600 differing ones are
    // accepted and 601 are not.
    if (diff.differingShare() <= threshold)
        return 0;
    // Drops the folder and the last suffix, so refs/laurel.big.png gives laurel.big.actual.png in
    // the current folder, and the reference is never overwritten.
    const QString base = QFileInfo(refFile).completeBaseName();
    picture.save(base + QStringLiteral(".actual.png"));
    diff.picture().save(base + QStringLiteral(".diff.png"));
    QTextStream(stderr) << "mismatch: wrote " << base << ".actual.png and " << base << ".diff.png\n";
    return 1;
}
