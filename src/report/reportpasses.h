#pragma once
// The two passes over the sorted table of the report sheet. The heading row is sheet row 13; a
// row cursor i counts from it, so the row under the cursor is 13 + i and the first item is i = 1.
// Both passes insert whole rows and add each to the inserted-row count.

#include <QStringList>

#include "automation.h"
#include "common/itemcolumns.h"

constexpr int HeadingRow = 13;

/// The sheet column of an item grid column: the table starts in column 1.
constexpr int SheetCol(ItemColumn column)
{
    return column + 1;
}

/// A sum of volumes as their texts say them: each written with at most six decimals, they are
/// added as whole millionths, so that a million rows make the sum of their texts and no float
/// noise ("8750643.592", not "8750643.592001"); a value of more decimals, or a sum beyond that
/// range, makes it the sum of the doubles.
class VolumeSum {
  public:
    void add(double value);
    double value() const;

  private:
    double approximate_ = 0;
    qint64 millionths_ = 0;
    bool exact_ = true;
};

/// The sums of the whole table.
struct GrandTotals {
    double volume = 0;
    double pieces = 0;
};

/// After each run of equal species and length a subtotal line ("Итого", "длина …"), after each
/// species a total line ("ВСЕГО …"), with sums read back from the sheet. Stops at the first row
/// whose species cell is empty. Returns the sums of all rows.
GrandTotals InsertGroupTotals(Worksheet &sheet, int &insertedRows);

/// A copy of the heading row at sheet rows 61, 121, 181 …, so that every printed page after the
/// first begins with the column headings. Returns the sheet rows of the copies.
QList<int> InsertPageHeadings(Worksheet &sheet, const QStringList &headings, int &insertedRows);

/// The fill of a heading cell: palette colour 35, solid.
constexpr int HeadingColorIndex = 35;

/// A heading cell's look: the heading fill, centred both ways.
void StyleHeadingCell(Worksheet &sheet, const CellBlock &cell);
