#pragma once
// The look-up of a row's volume: the volume of one piece is found in the current volume table
// by the row's length (in whips mode for a species with a category table, by the category
// number) and diameter, and multiplied by the row's count.

#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>

#include "common/itemrow.h"

/// The volume of one piece for the keys, or "нет" when the table has none: no such column, no
/// such row, a short row, an empty cell, or a data line with an empty key before the row.
/// Keys are compared on their first 10 characters. Raises an Error when the table cannot be read.
QString FindUnitVolume(const QString &path, const QString &lengthKey, const QString &diameterKey);

/// The key the look-up takes for a row's length: the length's first 10 characters, or, for
/// whips of a species with a category table, the number of the category chosen.
QString LengthKey(const ItemRow &row, std::optional<int> category);
/// The key the look-up takes for a row's diameter: its first 10 characters.
QString DiameterKey(const ItemRow &row);
/// Writes the unit volume of the row from the outcome of a look-up ("нет" when the table has no
/// volume, else the table's cell as it reads); its row volume is then made from the unit volume
/// and the count. Raises an Error when the cell is not a number (the unit volume then already
/// holds it, and the row's volume stays as it read before).
void WriteRowVolume(ItemRow &row, const QString &outcome);
void WriteRowVolume(ItemRow &row, RowText outcome);
/// Looks the row up in the table at the path and writes its volumes; raises an Error when the
/// table cannot be read or its cell is not a number.
void LookupRowVolume(const QString &path, ItemRow &row, std::optional<int> category);

/// A volume table read once, for looking up many rows at a time (a lot being opened): the same
/// outcomes as FindUnitVolume, without reading the file again for every row.
class LoadedVolumeTable {
  public:
    /// Reads the table; raises an Error when it cannot be read.
    explicit LoadedVolumeTable(const QString &path);
    QString unitVolume(const QString &lengthKey, const QString &diameterKey) const;
    /// The header cell that stands for the length: the text itself when a cell has it, else the
    /// first cell of equal value ("4.0" for "4"), else the text unchanged.
    QString lengthAsWritten(const QString &length) const;
    /// The same for a diameter among the keys of the rows.
    QString diameterAsWritten(const QString &diameter) const;

  private:
    QHash<QString, int> columns_;      // header cell → first column that has it
    QHash<QString, QStringList> rows_; // first 10 characters of a key → the first row's cells
    QStringList header_;               // the header cells, in order
    QStringList keys_;                 // the rows' keys (first 10 characters), in order
};
