#pragma once
// The look-up of a row's volume: the volume of one piece is found in the current volume table
// by the row's length (in whips mode for a species with a category table, by the category
// number) and diameter, and multiplied by the row's count.

#include <QHash>
#include <QString>
#include <QStringList>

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

/// The key the look-up takes for the row's length: the length cell's first 10 characters, or in
/// whips mode for a species with a category table the category number.
QString LookupLengthKey(const TextGrid &grid, int row);

/// Writes the unit and row volume of the row from the outcome of a look-up.
void WriteRowVolume(TextGrid &grid, int row, const QString &outcome);

/// A volume table read once, for looking up many rows at a time (a lot being opened): the same
/// outcomes as FindUnitVolume, without reading the file again for every row.
class LoadedVolumeTable {
  public:
    /// Reads the table; raises an Error when it cannot be read.
    explicit LoadedVolumeTable(const QString &path);
    QString unitVolume(const QString &lengthKey, const QString &diameterKey) const;

  private:
    QHash<QString, int> columns_;      // header cell → first column that has it
    QHash<QString, QStringList> rows_; // first 10 characters of a key → the first row's cells
};
