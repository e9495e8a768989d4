#include "tallyworksheet.h"

#include "borders.h"
#include "common/numtext.h"
#include "reportpasses.h"

namespace {

// The rows of the chart's place under the notes: about nine centimetres.
constexpr int ChartRows = 20;
constexpr int ChartColumns = 6;

CellValue countValue(qint64 count)
{
    // A class a species has no pieces of stays empty, as on a tally sheet filled by hand.
    return count == 0 ? CellValue::empty() : CellValue::ofNumber(static_cast<double>(count));
}

} // namespace

void WriteTallySheet(Worksheet &sheet, const TallySheet &classes)
{
    const int species = static_cast<int>(classes.species.size());
    const int columns = species + 2; // the classes, the species, their total
    const int classRows = static_cast<int>(classes.classes.size());

    // The headings, a row per class, the totals and the mean diameters, in one block.
    QList<QList<CellValue>> table;
    QList<CellValue> headings{CellValue::ofText(QStringLiteral("Диаметр, см"))};
    for (const QString &name : classes.species)
        headings.append(CellValue::ofText(name));
    headings.append(CellValue::ofText(QStringLiteral("Всего")));
    table.append(headings);
    for (int c = 0; c < classRows; ++c) {
        QList<CellValue> row{CellValue::ofNumber(classes.classes[c])};
        for (int s = 0; s < species; ++s)
            row.append(countValue(classes.counts[c][s]));
        row.append(countValue(classes.classTotals[c]));
        table.append(row);
    }
    QList<CellValue> totals{CellValue::ofText(QStringLiteral("Всего"))};
    for (qint64 total : classes.speciesTotals)
        totals.append(CellValue::ofNumber(static_cast<double>(total)));
    totals.append(CellValue::ofNumber(static_cast<double>(classes.total)));
    table.append(totals);
    QList<CellValue> means{CellValue::ofText(QStringLiteral("Средний диаметр, см"))};
    for (const MeanDiameter &mean : classes.means)
        means.append(CellValue::ofNumber(RoundDecimal(mean.centimetres, 1)));
    means.append(CellValue::ofNumber(RoundDecimal(classes.lotMean.centimetres, 1)));
    table.append(means);
    const int lastRow = TallyHeadingRow + classRows + 2;
    sheet.setValues(CellBlock{TallyHeadingRow, 1}.resize(lastRow - TallyHeadingRow + 1, columns),
                    table);

    for (int c = 1; c <= columns; ++c)
        StyleHeadingCell(sheet, {TallyHeadingRow, c});
    sheet.setFormat(CellBlock{lastRow - 1, 1}.resize(2, columns), FormatProperty::Bold, 1);
    // The means to one decimal, as the notes under them write them ("30.0", not "30").
    sheet.setFormat(CellBlock{lastRow, 2}.resize(1, columns - 1), FormatProperty::Decimals, 1);
    sheet.setFormat(CellBlock{TallyHeadingRow + 1, columns}.resize(classRows, 1),
                    FormatProperty::Bold, 1);
    sheet.setFormat(CellBlock{TallyHeadingRow + 1, 1}.resize(classRows, 1),
                    FormatProperty::HorizontalAlignment, Xl::Center);
    DrawRangeBorders(
        sheet, CellBlock{TallyHeadingRow, 1}.resize(lastRow - TallyHeadingRow + 1, columns), true);

    // The first column as wide as its headings and labels; the title and the notes overflow it.
    sheet.setOptimalColumnWidth(CellBlock{1, 1});
    sheet.setValue(1, 1, CellValue::ofText(QStringLiteral("ПЕРЕСЧЁТ ПО СТУПЕНЯМ ТОЛЩИНЫ, ШТ.")));
    sheet.setFormat({1, 1}, FormatProperty::Bold, 1);
    sheet.setFormat({1, 1}, FormatProperty::FontSize, 12);

    // What each mean was made from: the measured diameters, the classes, or both.
    const QStringList notes = MeanDiameterNotes(classes);
    QList<QList<CellValue>> noteCells;
    for (const QString &note : notes)
        noteCells.append({CellValue::ofText(note)});
    const int notesRow = lastRow + 2;
    sheet.setValues(CellBlock{notesRow, 1}.resize(static_cast<int>(notes.size()), 1), noteCells);
    const int row = notesRow + static_cast<int>(notes.size());

    // The chart of the counts: a series per species, the classes along the axis.
    sheet.addColumnChart(CellBlock{TallyHeadingRow, 1}.resize(classRows + 1, species + 1),
                         CellBlock{row + 1, 1}.resize(ChartRows, ChartColumns),
                         DiameterChartTitle());
}
