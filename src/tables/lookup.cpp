#include "lookup.h"

#include "common/errors.h"
#include "common/floatops.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "common/tablestate.h"
#include "common/textgrid.h"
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
    const int headerLast = SplitTableRow(line);
    int column = -1;
    for (int i = 0; i <= headerLast && column < 0; ++i)
        if (RowCells[i] == lengthKey)
            column = i;
    if (column < 0)
        return NoValue;

    while (table.next(line)) {
        const QStringView key = RowKeyView(line);
        if (key.isEmpty())
            return NoValue;
        if (key.left(CellLength) == diameterKey) {
            const int last = SplitTableRow(line);
            return column > last ? NoValue : RowCells[column];
        }
    }
    return NoValue;
}

QString LookupLengthKey(const TextGrid &grid, int row)
{
    return WhipsMode && HasCategoryTable ? FormatInteger(CategoryNumber, 0)
                                         : grid.cell(LengthCol, row).left(CellLength);
}

void WriteRowVolume(TextGrid &grid, int row, const QString &outcome)
{
    if (outcome == NoValue) {
        grid.setCell(UnitVolumeCol, row, NoValue);
        grid.setCell(RowVolumeCol, row, NoValue);
        return;
    }
    grid.setCell(UnitVolumeCol, row, outcome);
    const double count = ParseDecimal(grid.cell(CountCol, row)).value;
    const double unit = ParseFloat(outcome);
    const double total = StoreDouble(CheckedMul(unit, count));
    grid.setCell(RowVolumeCol, row, FormatFixed(total, 12, 4));
}

void LookupRowVolume(const QString &path, TextGrid &grid)
{
    const int row = grid.row();
    const QString diameterKey = grid.cell(DiameterCol, row).left(CellLength);
    WriteRowVolume(grid, row, FindUnitVolume(path, LookupLengthKey(grid, row), diameterKey));
}

LoadedVolumeTable::LoadedVolumeTable(const QString &path)
{
    const TextFileLines file = ReadTextFileLines(path, TextFileKind::Table);
    if (!file.ok())
        throw Error(file.failure);
    if (file.lines.isEmpty())
        return;
    const int headerLast = SplitTableRow(file.lines.front());
    for (int i = 0; i <= headerLast; ++i)
        if (!columns_.contains(RowCells[i]))
            columns_.insert(RowCells[i], i);
    for (qsizetype n = 1; n < file.lines.size(); ++n) {
        const QString key = RowKey(file.lines[n]);
        if (key.isEmpty()) {
            // A row with an empty key ends every search that gets this far.
            break;
        }
        const QString shortKey = key.left(CellLength);
        if (rows_.contains(shortKey))
            continue;
        const int last = SplitTableRow(file.lines[n]);
        rows_.insert(shortKey, QStringList(RowCells.begin(), RowCells.begin() + last + 1));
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
