#pragma once
// The report's second sheet, "Пересчёт": the lot's pieces by diameter class (rows) and species
// (columns) with the totals of both, each species' mean diameter and what it was made from, and
// a column chart of the counts that the office draws, so that it is in every file the report is
// written into.

#include "automation.h"
#include "common/tallysheet.h"

/// The name of the sheet.
inline QString TallySheetName()
{
    return QStringLiteral("Пересчёт");
}

/// The row of the sheet's headings; the classes follow it.
constexpr int TallyHeadingRow = 3;

/// Writes the tally sheet of the classes into the empty sheet.
void WriteTallySheet(Worksheet &sheet, const TallySheet &classes);
