#include "loaders.h"

#include <QSet>

#include "common/errors.h"
#include "common/messages.h"
#include "common/numtext.h"
#include "tablefile.h"
#include "tablepaths.h"
#include "tablerow.h"

namespace {

// The tables whose bad diameter keys the user has been told about since the material was chosen.
QSet<QString> reportedBadKeys;

// Reads a table for a loader, or tells the user and ends the action. An empty path is what a
// catalogue gives after it has named the missing file: nothing more is said.
QStringList readTableOrAbort(const QString &path)
{
    if (path.isEmpty())
        throw ActionAborted();
    TextFileLines file = ReadTextFileLines(path, TextFileKind::Table);
    if (file.notFound) {
        Messages().plain(QStringLiteral("Файл ") + path + QStringLiteral(" не найден !"));
        throw ActionAborted();
    }
    if (!file.ok())
        throw Error(file.failure);
    return file.lines;
}

void appendCells(const QString &line, TextList &list)
{
    const int last = SplitTableRow(line);
    for (int i = 0; i <= last; ++i)
        list.append(RowCells[i]);
}

} // namespace

void ForgetReportedTableFaults()
{
    reportedBadKeys.clear();
}

void LoadSpeciesList(TextList &species)
{
    species.clear();
    const TextFileLines file = ReadTextFileLines(SpeciesListPath, TextFileKind::SpeciesList);
    if (!file.ok())
        throw Error(file.failure);
    for (const QString &name : file.lines)
        species.append(name);
    species.setItemIndex(1);
}

void LoadLengthList(const QString &path, TextList &lengths)
{
    lengths.clear();
    const QStringList lines = readTableOrAbort(path);
    if (!lines.isEmpty())
        appendCells(lines.front(), lengths);
}

void LoadDiameterList(const QString &path, TextList &diameters)
{
    diameters.clear();
    const QStringList lines = readTableOrAbort(path);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString key = RowKey(lines[i]);
        if (!ParseInteger(key).ok() && !reportedBadKeys.contains(path)) {
            reportedBadKeys.insert(path);
            Messages().plain(QStringLiteral("Ошибка в файле ") + path + QStringLiteral(" !"));
        }
        diameters.append(key);
    }
}

void LoadCategoryRow(const QString &path, const QString &diameter, TextList &lengths)
{
    lengths.clear();
    const QStringList lines = readTableOrAbort(path);
    // The row whose key matches, else the last row; a table with a header alone gives nothing.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (i == lines.size() - 1 || RowKey(lines[i]) == diameter) {
            appendCells(lines[i], lengths);
            return;
        }
    }
}
