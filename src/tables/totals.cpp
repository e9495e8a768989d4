#include "totals.h"

#include "common/floatops.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "common/tablestate.h"
#include "common/textgrid.h"

void SetupTotalsGridHeader(TextGrid &totals)
{
    totals.setRowCount(1);
    totals.setCell(0, 0, QStringLiteral("Порода:"));
    totals.setCell(1, 0, QStringLiteral("Общий объем, м.куб."));
}

void AddToSpeciesTotal(TextGrid &totals, const QString &species, const QString &volumeText)
{
    int last = totals.rowCount() - 1;
    if (last == 0 || totals.cell(0, last) != species) {
        totals.setRowCount(last + 2);
        ++last;
        totals.setCell(0, last, species);
        totals.setCell(1, last, QStringLiteral("0"));
    }
    const DecimalParse line = ParseDecimal(totals.cell(1, last));
    const double lineValue = line.ok() ? line.value : 0;
    const double rowVolume = ParseDecimal(volumeText).value;
    GrandTotal = StoreDouble(CheckedAdd(GrandTotal, rowVolume));
    totals.setCell(1, last, FormatFixed(StoreDouble(CheckedAdd(lineValue, rowVolume)), 12, 4));
}

SpeciesRows ReadSpeciesRows(const TextGrid &items)
{
    SpeciesRows rows;
    rows.species.reserve(items.rowCount());
    rows.volumes.reserve(items.rowCount());
    for (int r = 1; r < items.rowCount(); ++r) {
        rows.species.append(items.cell(SpeciesCol, r));
        rows.volumes.append(items.cell(RowVolumeCol, r));
    }
    return rows;
}

void SumSpeciesRows(const SpeciesRows &rows, TextGrid &totals, const QString &species)
{
    for (qsizetype r = 0; r < rows.species.size(); ++r)
        if (rows.species[r] == species)
            AddToSpeciesTotal(totals, species, rows.volumes[r]);
}

QString RecalcTotals(const TextGrid &items, TextGrid &totals, const QStringList &species)
{
    GrandTotal = 0;
    SetupTotalsGridHeader(totals);
    // The item grid is read once; each species then walks the copy of its two columns.
    const SpeciesRows rows = ReadSpeciesRows(items);
    for (const QString &name : species)
        SumSpeciesRows(rows, totals, name);
    return GrandTotalLine();
}

QString GrandTotalLine()
{
    return QStringLiteral("Итого по всем породам: ") + FormatFixed(GrandTotal, 10, 4) +
           QStringLiteral(" м.куб.");
}
