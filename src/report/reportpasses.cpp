/*
 * Walks the sorted item table from the top and inserts total lines and repeated headings as whole
 * rows. InsertGroupTotals keeps running sums for the current length and species and writes them
 * out when either text changes; volumes go through VolumeSum, counts through plain doubles.
 * InsertPageHeadings works by sheet row number, so it has to run after the totals are in: later
 * insertions would push its headings off the page starts, and a heading row would be taken for a
 * species of its own. Both passes stop at an empty species cell.
 */
#include "reportpasses.h"

#include <cmath>

#include "borders.h"
#include "cellvalues.h"
#include "common/floatops.h"

namespace {

constexpr int Species = SheetCol(SpeciesCol), Length = SheetCol(LengthCol);
constexpr int Count = SheetCol(CountCol), Volume = SheetCol(RowVolumeCol);

// Sums run with extended intermediates and are stored as doubles, like every sum of the program.
void addTo(double &sum, double value)
{
    sum = StoreDouble(CheckedAdd(sum, value));
}

void writeCentredX(Worksheet &sheet, int row, int col)
{
    sheet.setValue(row, col, CellValue::ofText(QStringLiteral("x")));
    sheet.setFormat({row, col}, FormatProperty::HorizontalAlignment, Xl::Center);
}

} // namespace

void VolumeSum::add(double value)
{
    // The plain sum runs on even while the exact one holds, so that value() can fall back on it at
    // any moment without having lost a term.
    addTo(approximate_, value);
    if (!exact_)
        return;
    const double scaled = value * 1e6;
    // Below 9e15 a double still holds whole numbers exactly, so the rounding that follows is
    // reliable. The negated comparison also catches a NaN, which would pass a plain "greater than"
    // test.
    if (!(std::fabs(scaled) < 9e15)) {
        exact_ = false;
        return;
    }
    // 0.35 becomes 350000 units, and 350000 / 1e6 gives back the same double, so it is added
    // exactly. 0.1234567 rounds to 123457 units, which give 0.123457, so the sum turns inexact and
    // stays so until the object is reset.
    const qint64 units = std::llround(scaled);
    // Exactly the double of a number of six decimals, and a sum that fits.
    if (static_cast<double>(units) / 1e6 != value ||
        __builtin_add_overflow(millionths_, units, &millionths_))
        exact_ = false;
}

double VolumeSum::value() const
{
    return exact_ ? static_cast<double>(millionths_) / 1e6 : approximate_;
}

GrandTotals InsertGroupTotals(Worksheet &sheet, int &insertedRows)
{
    double lengthCount = 0, speciesCount = 0;
    VolumeSum lengthVolume, speciesVolume, grandVolume;
    GrandTotals grand;
    int i = 1;
    // Starting from the first item's own texts keeps the first turn of the loop from seeing a
    // change, so no total line appears above the table.
    QString previousSpecies = CellText(sheet.value(HeadingRow + 1, Species));
    QString previousLength = CellText(sheet.value(HeadingRow + 1, Length));
    for (;;) {
        // Both texts are read before anything is inserted, because an insertion moves this row
        // down. On the empty row that ends the table they differ from the last item's, which is
        // what writes the last group's totals.
        const QString species = CellText(sheet.value(HeadingRow + i, Species));
        const QString length = CellText(sheet.value(HeadingRow + i, Length));

        // A change of species closes the length group too, even when the length stays the same.
        // With items in rows 14 and 15 and a new species in row 16, the subtotal goes into row 16,
        // the species total into row 17, and the new item ends up in row 18.
        if (length != previousLength || species != previousSpecies) {
            const int row = HeadingRow + i;
            sheet.insertRow(row);
            sheet.setValue(row, 1, CellValue::ofText(QStringLiteral("Итого")));
            sheet.setValue(row, 2, CellValue::ofText(QStringLiteral("длина ") + previousLength));
            writeCentredX(sheet, row, 3);
            sheet.setValue(row, 4, CellValue::ofNumber(lengthCount));
            writeCentredX(sheet, row, 5);
            sheet.setValue(row, 6, CellValue::ofNumber(lengthVolume.value()));
            lengthCount = 0;
            lengthVolume = {};
            for (int c = 1; c <= ItemColumnCount; ++c)
                sheet.setFormat({row, c}, FormatProperty::Bold, 1);
            ++i;
            ++insertedRows;
        }
        if (species != previousSpecies) {
            const int row = HeadingRow + i;
            sheet.insertRow(row);
            sheet.setValue(
                row, 1, CellValue::ofText((QStringLiteral("Всего ") + previousSpecies).toUpper()));
            writeCentredX(sheet, row, 2);
            writeCentredX(sheet, row, 3);
            sheet.setValue(row, 4, CellValue::ofNumber(speciesCount));
            writeCentredX(sheet, row, 5);
            sheet.setValue(row, 6, CellValue::ofNumber(speciesVolume.value()));
            speciesCount = lengthCount = 0;
            speciesVolume = lengthVolume = {};
            for (int c = 1; c <= ItemColumnCount; ++c) {
                sheet.setFormat({row, c}, FormatProperty::Bold, 1);
                sheet.setFormat({row, c}, FormatProperty::VerticalAlignment, Xl::Center);
            }
            DrawRangeBorders(sheet, CellBlock{row, 1}.resize(1, ItemColumnCount), false);
            sheet.setRowHeight({row, 1}, 18);
            ++i;
            ++insertedRows;
        }

        // A count or volume that is not a number ("нет") adds nothing, as in the main window.
        const double count = CellNumber(sheet.value(HeadingRow + i, Count));
        const double volume = CellNumber(sheet.value(HeadingRow + i, Volume));
        addTo(lengthCount, count);
        addTo(speciesCount, count);
        lengthVolume.add(volume);
        speciesVolume.add(volume);
        grandVolume.add(volume);
        addTo(grand.pieces, count);

        previousSpecies = species;
        previousLength = length;
        ++i;
        if (previousSpecies.isEmpty()) {
            grand.volume = grandVolume.value();
            return grand;
        }
    }
}

QList<int> InsertPageHeadings(Worksheet &sheet, const QStringList &headings, int &insertedRows)
{
    QList<int> headingRows;
    int i = 1;
    for (;;) {
        const QString text = CellText(sheet.value(HeadingRow + i, Species));
        // i = 48 is sheet row 61 and i = 108 is row 121. Inserted headings count as rows
        // themselves, which keeps the distance at 60.
        if (i >= 48 && (i - 48) % 60 == 0) {
            const int row = HeadingRow + i;
            sheet.insertRow(row);
            ++insertedRows;
            headingRows.append(row);
            for (int c = 0; c < ItemColumnCount; ++c) {
                sheet.setValue(row, 1 + c, DataValue(headings.value(c)));
                StyleHeadingCell(sheet, {row, 1 + c});
            }
            DrawRangeBorders(sheet, CellBlock{row, 1}.resize(1, ItemColumnCount), true);
            // Steps over the new heading, so that the next increment leaves the row that was
            // pushed down, already read into text.
            ++i;
        }
        ++i;
        if (text.isEmpty())
            return headingRows;
    }
}

void StyleHeadingCell(Worksheet &sheet, const CellBlock &cell)
{
    sheet.setFormat(cell, FormatProperty::InteriorColorIndex, HeadingColorIndex);
    sheet.setFormat(cell, FormatProperty::InteriorPattern, Xl::Solid);
    sheet.setFormat(cell, FormatProperty::VerticalAlignment, Xl::Center);
    sheet.setFormat(cell, FormatProperty::HorizontalAlignment, Xl::Center);
}
