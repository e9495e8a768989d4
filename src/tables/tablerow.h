#pragma once
// Cutting a table line into its key and cells. A line is fields separated by single tabs; the
// first field is the key, the others are cells. An empty cell stands for a missing value and
// reads as "нет"; a cell keeps its first 10 characters. A split fills an array of cells that
// its caller owns.

#include <array>

#include <QString>

#include "common/itemcolumns.h"

constexpr int MaxRowCells = 51;
constexpr int CellLength = TableCellLength;
constexpr int MaxFieldLength = 254;

/// The text of a missing value.
inline const QString NoValue = QStringLiteral("нет");

/// The cells of one line, as a split leaves them.
using RowCellArray = std::array<QString, MaxRowCells>;

/// Fills the cells from cell 0 on with the line's cells and returns the last cell index (the
/// number of cells minus one). Cells past the 51st are left out; a field longer than 254
/// characters is read as its first 254. Cells after the last index keep what they held.
int SplitTableRow(const QString &line, RowCellArray &cells);

/// The text before the first tab (the whole line when it has none), at most 254 characters.
QString RowKey(const QString &line);
/// The same, as a view into the line.
QStringView RowKeyView(const QString &line);
