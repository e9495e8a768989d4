#include "totals.h"

#include "common/floatops.h"
#include "common/numtext.h"
#include "common/tablestate.h"
#include "common/textgrid.h"

namespace {
constexpr int SpeciesCol = 0, RowVolumeCol = 5;
} // namespace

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

void SumSpeciesRows(const TextGrid &items, TextGrid &totals, const QString &species)
{
    for (int r = 1; r < items.rowCount(); ++r)
        if (items.cell(SpeciesCol, r) == species)
            AddToSpeciesTotal(totals, species, items.cell(RowVolumeCol, r));
}

QString RecalcTotals(const TextGrid &items, TextGrid &totals, const QStringList &species)
{
    GrandTotal = 0;
    SetupTotalsGridHeader(totals);
    for (const QString &name : species)
        SumSpeciesRows(items, totals, name);
    return GrandTotalLine();
}

QString GrandTotalLine()
{
    return QStringLiteral("Итого по всем породам: ") + FormatFixed(GrandTotal, 10, 4) +
           QStringLiteral(" м.куб.");
}
