#include "lookup.h"

#include <cmath>

#include "common/errors.h"
#include "common/floatops.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "tablefile.h"
#include "tablerow.h"

QString FindUnitVolume(const QString &path, const QString &lengthKey, const QString &diameterKey)
{
    // Read line by line: the search stops at the first row whose key matches.
    TextLineReader table(path, TextFileKind::Table);
    if (!table.ok())
        throw Error(table.failure());
    QString line;
    if (!table.next(line))
        return NoValue;

    // The header's cells are overwritten by the row's split, so the column is found first.
    RowCellArray cells;
    const int headerLast = SplitTableRow(line, cells);
    int column = -1;
    for (int i = 0; i <= headerLast && column < 0; ++i)
        if (cells[i] == lengthKey)
            column = i;
    if (column < 0)
        return NoValue;

    while (table.next(line)) {
        const QStringView key = RowKeyView(line);
        if (key.isEmpty())
            return NoValue;
        if (key.left(CellLength) == diameterKey) {
            const int last = SplitTableRow(line, cells);
            return column > last ? NoValue : cells[column];
        }
    }
    return NoValue;
}

QString LengthKey(const ItemRow &row, std::optional<int> category)
{
    return category ? FormatInteger(*category, 0) : row.length.text().left(CellLength);
}

QString DiameterKey(const ItemRow &row)
{
    return row.diameter.text().left(CellLength);
}

void WriteRowVolume(ItemRow &row, const QString &outcome)
{
    WriteRowVolume(row, RowText(outcome));
}

void WriteRowVolume(ItemRow &row, RowText unit)
{
    // A number of any size a table holds makes a volume with any count: nothing to check.
    const std::optional<double> value = unit.number();
    if (unit == NoVolumeText() || (value && std::isfinite(*value) && std::fabs(*value) < 1e290)) {
        row.unitVolume = unit;
        row.givenVolume = RowText();
        row.volumeGiven = false;
        return;
    }
    ItemRow looked = row;
    looked.unitVolume = unit;
    looked.givenVolume = RowText();
    looked.volumeGiven = false;
    try {
        if (!MadeRowVolume(looked))
            ParseFloat(unit.text()); // raises: the cell is not a number
    } catch (...) {
        // The unit volume shows the cell; the row's volume stays as it read.
        looked.givenVolume = RowText(ItemRowText(row, RowVolumeCol));
        looked.volumeGiven = true;
        row = looked;
        throw;
    }
    row = looked;
}

void LookupRowVolume(const QString &path, ItemRow &row, std::optional<int> category)
{
    WriteRowVolume(row, FindUnitVolume(path, LengthKey(row, category), DiameterKey(row)));
}

LoadedVolumeTable::LoadedVolumeTable(const QString &path)
{
    const TextFileLines file = ReadTextFileLines(path, TextFileKind::Table);
    if (!file.ok())
        throw Error(file.failure);
    if (file.lines.isEmpty())
        return;
    RowCellArray cells;
    const int headerLast = SplitTableRow(file.lines.front(), cells);
    for (int i = 0; i <= headerLast; ++i) {
        header_.append(cells[i]);
        if (!columns_.contains(cells[i]))
            columns_.insert(cells[i], i);
    }
    for (qsizetype n = 1; n < file.lines.size(); ++n) {
        const QString key = RowKey(file.lines[n]);
        if (key.isEmpty()) {
            // A row with an empty key ends every search that gets this far.
            break;
        }
        const QString shortKey = key.left(CellLength);
        if (rows_.contains(shortKey))
            continue;
        keys_.append(shortKey);
        const int last = SplitTableRow(file.lines[n], cells);
        rows_.insert(shortKey, QStringList(cells.begin(), cells.begin() + last + 1));
    }
}

QString LoadedVolumeTable::unitVolume(const QString &lengthKey, const QString &diameterKey) const
{
    const auto column = columns_.constFind(lengthKey);
    if (column == columns_.cend())
        return NoValue;
    const auto row = rows_.constFind(diameterKey);
    if (row == rows_.cend())
        return NoValue;
    return row->value(*column, NoValue);
}

namespace {

// The first text of the list whose value as a decimal number equals that of the text; the text
// itself when it is in the list, or when no value matches.
QString equalInValue(const QStringList &texts, const QString &text)
{
    if (texts.contains(text))
        return text;
    const std::optional<double> value = DecimalValue(text);
    if (!value)
        return text;
    for (const QString &candidate : texts)
        if (DecimalValue(candidate) == value)
            return candidate;
    return text;
}

} // namespace

QString LoadedVolumeTable::lengthAsWritten(const QString &length) const
{
    return equalInValue(header_, length);
}

QString LoadedVolumeTable::diameterAsWritten(const QString &diameter) const
{
    return equalInValue(keys_, diameter);
}
