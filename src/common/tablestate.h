#pragma once
// The state of the current table: which volume table the look-up of the current row uses and
// how the length column is read. It belongs to the main window, exists once for the whole run,
// and is read and written by the material commands, the picks and the look-up.

#include <cstdint>

#include <QString>

/// The volume table of the current row's look-up. The path is kept whole, however deep the
/// program is installed.
extern QString CurrentTablePath;
extern bool WhipsMode;         ///< the material is whips
extern bool HasCategoryTable;  ///< whips: the species worked on has a category table
extern uint8_t CategoryNumber; ///< whips: 1-based category chosen in the length column
extern double GrandTotal;      ///< sum of all row volumes, kept by the totals

/// Back to the state at start: no table, whips off, no category, totals zero.
void ResetTableState();
