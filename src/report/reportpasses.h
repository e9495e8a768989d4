#pragma once
// The two passes over the sorted table of the report sheet. The heading row is sheet row 13; a
// row cursor i counts from it, so the row under the cursor is 13 + i and the first item is i = 1.
// Both passes insert whole rows and add each to the inserted-row count.

#include <QStringList>

#include "automation.h"

constexpr int HeadingRow = 13;

/// After each run of equal species and length a subtotal line ("Итого", "длина …"), after each
/// species a total line ("ВСЕГО …"), with sums read back from the sheet. Stops at the first row
/// whose species cell is empty. Returns the grand volume sum.
double InsertGroupTotals(Worksheet &sheet, int &insertedRows);

/// A copy of the heading row at sheet rows 61, 121, 181 …, so that every printed page after the
/// first begins with the column headings.
void InsertPageHeadings(Worksheet &sheet, const QStringList &headings, int &insertedRows);
