#pragma once
// The head of the report above its table, as the template lays it out and the export fills it:
// line 2 says what the volumes are, and each detail of the lot goes into the cell after its
// label, wherever in the head the template puts that label. The template is held against these
// by a test that reads its source.

#include <QString>

#include "lots/lotdetails.h"
#include "reportpasses.h"

/// The row of the line that says what the volumes are, in column 1.
constexpr int BasisRow = 2;
/// The head is the rows above the table's headings, in these first columns.
constexpr int HeadRows = HeadingRow - 1;
constexpr int HeadColumns = 8;

/// The label the template puts before the cell of a detail ("Лесничество:").
QString DetailLabel(DetailField field);
