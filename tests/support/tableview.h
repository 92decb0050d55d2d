#ifndef TABLEVIEW_H
#define TABLEVIEW_H

#include "view/qtlaurel.h"
#include "visuals/awardtable.h"
#include "visuals/qvvisual.h"

#include <functional>
#include <memory>

// An award visual built from a row the test changed, and from other shader
// and log files when given.
class TableVisual : public QvVisual
{
public:
    TableVisual(QtLaurel *view, const AwardTable::Award &award, const QString &fragmentShaderFile,
                const QString &logFile)
        : QvVisual(view, award)
    {
        if (!fragmentShaderFile.isEmpty())
            m_fragmentShaderFile = fragmentShaderFile;
        if (!logFile.isEmpty())
            m_logFile = logFile;
    }
};

// The scene view, drawing visuals of changed rows: every award it builds
// takes its row through `changeRow` first.
class TableView : public QtLaurel
{
public:
    using QtLaurel::QtLaurel;

    std::function<void(AwardTable::Award &)> changeRow = [](AwardTable::Award &) {};
    // A fragment stage for every award, and the folder of their logs.
    QString fragmentShaderFile;
    QString logFolder;

protected:
    std::unique_ptr<QvVisual> createVisual(int award) override
    {
        AwardTable::Award row = AwardTable::awards[std::size_t(qBound(0, award, 7))];
        changeRow(row);
        const QString log = logFolder.isEmpty() ? QString()
                                                : QStringLiteral("%1/%2.log").arg(logFolder, QLatin1String(row.key));
        return std::make_unique<TableVisual>(this, row, fragmentShaderFile, log);
    }
};

#endif
