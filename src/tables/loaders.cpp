#include "loaders.h"

#include "common/errors.h"
#include "common/messages.h"
#include "common/numtext.h"
#include "tablefile.h"
#include "tablepaths.h"
#include "tablerow.h"

namespace {

// Reads a table for a loader, or tells the user and ends the action.
QStringList readTableOrAbort(const QString &path)
{
    TextFileLines file = ReadTextFileLines(path, TextFileKind::Table);
    if (!file.ok()) {
        Messages().plain(QStringLiteral("Файл ") + path + QStringLiteral(" не найден !"));
        throw ActionAborted();
    }
    return file.lines;
}

void appendCells(const QString &line, TextList &list)
{
    const int last = SplitTableRow(line);
    for (int i = 0; i <= last; ++i)
        list.append(RowCells[i]);
}

} // namespace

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
    bool reported = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString key = RowKey(lines[i]);
        if (!ParseInteger(key).ok() && !reported) {
            Messages().plain(QStringLiteral("Ошибка в файле ") + path + QStringLiteral(" !"));
            reported = true;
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
