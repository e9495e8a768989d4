#pragma once
// The look-up of a row's volume: the volume of one piece is found in the current volume table
// by the row's length (in whips mode for a species with a category table, by the category
// number) and diameter, and multiplied by the row's count.

#include <QString>

class TextGrid;

/// The volume of one piece for the keys, or "нет" when the table has none: no such column, no
/// such row, a short row, an empty cell, or a data line with an empty key before the row.
/// Keys are compared on their first 10 characters. Raises an Error when the table cannot be read.
QString FindUnitVolume(const QString &path, const QString &lengthKey, const QString &diameterKey);

/// Writes the unit volume and the row volume of the grid's current row from the table at the
/// path: both "нет" when the table has no volume, else the table's cell as it reads and the
/// product with the count in 12 characters with 4 decimals. Raises an Error when the table
/// cannot be read or its cell is not a number (the unit volume cell then already holds it).
void LookupRowVolume(const QString &path, TextGrid &grid);
