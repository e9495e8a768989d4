#pragma once
// Between the texts of the item grid and the values of spreadsheet cells. A grid text goes into
// a cell as data, never as a formula: a plain decimal number (blanks around it allowed, a point
// as separator) becomes that number, so that sums and the sort work; every other text is kept
// as a literal string, even one that begins with "=".

#include "automation.h"

CellValue DataValue(const QString &text);

/// The text of a cell: empty, the text itself, or the number in general format.
QString CellText(const CellValue &value);

/// The number a cell adds to a sum: its number, 0 when it is empty or holds a text.
double CellNumber(const CellValue &value);
