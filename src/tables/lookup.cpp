#include "lookup.h"

#include "common/errors.h"
#include "common/floatops.h"
#include "common/numtext.h"
#include "common/tablestate.h"
#include "common/textgrid.h"
#include "tablefile.h"
#include "tablerow.h"

namespace {
constexpr int LengthCol = 1, DiameterCol = 2, CountCol = 3, UnitCol = 4, TotalCol = 5;
} // namespace

QString FindUnitVolume(const QString &path, const QString &lengthKey, const QString &diameterKey)
{
    const TextFileLines file = ReadTextFileLines(path, TextFileKind::Table);
    if (!file.ok())
        throw Error(file.failure);
    if (file.lines.isEmpty())
        return NoValue;

    // The header's cells are overwritten by the row's split, so the column is found first.
    const int headerLast = SplitTableRow(file.lines.front());
    int column = -1;
    for (int i = 0; i <= headerLast && column < 0; ++i)
        if (RowCells[i] == lengthKey)
            column = i;
    if (column < 0)
        return NoValue;

    for (qsizetype n = 1; n < file.lines.size(); ++n) {
        const QString key = RowKey(file.lines[n]);
        if (key.isEmpty())
            return NoValue;
        if (QStringView(key).left(CellLength) == diameterKey) {
            const int last = SplitTableRow(file.lines[n]);
            return column > last ? NoValue : RowCells[column];
        }
    }
    return NoValue;
}

void LookupRowVolume(const QString &path, TextGrid &grid)
{
    const int row = grid.row();
    const QString lengthKey = WhipsMode && HasCategoryTable
                                  ? FormatInteger(CategoryNumber, 0)
                                  : grid.cell(LengthCol, row).left(CellLength);
    const QString diameterKey = grid.cell(DiameterCol, row).left(CellLength);
    const QString outcome = FindUnitVolume(path, lengthKey, diameterKey);

    if (outcome == NoValue) {
        grid.setCell(UnitCol, row, NoValue);
        grid.setCell(TotalCol, row, NoValue);
        return;
    }
    grid.setCell(UnitCol, row, outcome);
    const double count = ParseDecimal(grid.cell(CountCol, row)).value;
    const double unit = ParseFloat(outcome);
    const double total = StoreDouble(CheckedMul(unit, count));
    grid.setCell(TotalCol, row, FormatFixed(total, 12, 4));
}
