#include "loaders.h"

#include "common/errors.h"
#include "common/messages.h"
#include "common/numtext.h"
#include "tablefile.h"
#include "tablerow.h"

namespace {

// Reads a table for a loader, or tells the user and ends the action. An empty path is what a
// catalogue gives after it has named the missing file: nothing more is said.
QStringList readTableOrAbort(const QString &path, TableNotices &notices)
{
    if (path.isEmpty())
        throw ActionAborted();
    TextFileLines file = ReadTextFileLines(path, TextFileKind::Table);
    if (file.notFound) {
        notices.boxes().plain(QStringLiteral("Файл ") + path + QStringLiteral(" не найден !"));
        throw ActionAborted();
    }
    if (!file.ok())
        throw Error(file.failure);
    return file.lines;
}

void appendCells(const QString &line, TextList &list)
{
    RowCellArray cells;
    const int last = SplitTableRow(line, cells);
    for (int i = 0; i <= last; ++i)
        list.append(cells[i]);
}

} // namespace

void TableNotices::badKey(const QString &path)
{
    if (badKeysTold_.contains(path))
        return;
    badKeysTold_.insert(path);
    boxes_.plain(QStringLiteral("Ошибка в файле ") + path + QStringLiteral(" !"));
}

void LoadSpeciesList(const QString &path, TextList &species)
{
    species.clear();
    const TextFileLines file = ReadTextFileLines(path, TextFileKind::SpeciesList);
    if (!file.ok())
        throw Error(file.failure);
    for (const QString &name : file.lines)
        species.append(name);
    species.setItemIndex(1);
}

void LoadLengthList(const QString &path, TextList &lengths, TableNotices &notices)
{
    lengths.clear();
    const QStringList lines = readTableOrAbort(path, notices);
    if (!lines.isEmpty())
        appendCells(lines.front(), lengths);
}

void LoadDiameterList(const QString &path, TextList &diameters, TableNotices &notices)
{
    diameters.clear();
    const QStringList lines = readTableOrAbort(path, notices);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString key = RowKey(lines[i]);
        if (!ParseInteger(key).ok())
            notices.badKey(path);
        diameters.append(key);
    }
}

void LoadCategoryRow(const QString &path, const QString &diameter, TextList &lengths,
                     TableNotices &notices)
{
    lengths.clear();
    const QStringList lines = readTableOrAbort(path, notices);
    // The row whose key matches, else the last row; a table with a header alone gives nothing.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (i == lines.size() - 1 || RowKey(lines[i]) == diameter) {
            appendCells(lines[i], lengths);
            return;
        }
    }
}
