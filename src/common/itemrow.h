#pragma once
// A row of a lot as values: the species, length and diameter as the texts of the tables' keys,
// the count as a number, the unit volume as the table's cell with its value, and the category
// chosen. The six texts the grid, the lot file and the report show are made from it by one
// formatter, ItemRowText.
//
// The texts of a lot repeat from row to row and come from a few tables, so each is kept once for
// the whole program (RowText) and a row holds numbers that stand for them: a row of a lot costs
// 32 bytes, whatever its texts.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

/// A text kept once for the whole program, for as long as it runs. Made and read from any thread.
class RowText {
  public:
    /// The empty text.
    RowText() = default;
    /// The text, kept once: every RowText of an equal text is the same.
    explicit RowText(QStringView text);
    const QString &text() const;
    /// The text as a floating-point number (as ParseFloat reads it), or nothing when it is none.
    std::optional<double> number() const;
    bool isEmpty() const { return id_ == 0; }
    bool operator==(const RowText &) const = default;
    /// The number that stands for the text (0: the empty text), for keys of hashes.
    quint32 id() const { return id_; }

  private:
    quint32 id_ = 0;
};

/// The text of a table cell that has no volume, and of the volumes of a row without one.
RowText NoVolumeText();

/// The largest count of pieces a row may have.
constexpr int MaxLotCount = 999999;
/// The largest diameter in centimetres a row may have.
constexpr int MaxDiameter = 9999;
/// The largest volume of one piece that a lot's row may say it has, in cubic metres (its row
/// at most this times its count), when the tables cannot look the row up.
constexpr int MaxPieceVolume = 1000;

struct ItemRow {
    RowText species;
    RowText length; ///< whips with categories: the category's length
    RowText diameter;
    qint32 count = 0;
    /// The table's cell as it reads, "нет", or any text a lot file gave for a row without tables.
    RowText unitVolume;
    /// The row's volume when it is not the one made from the unit volume and the count (a lot
    /// file's text for a row without tables): then `volumeGiven` is set.
    RowText givenVolume;
    /// Whips of a species with a category table: the category chosen (two categories of a
    /// diameter may share a length); else 0.
    quint8 category = 0;
    bool volumeGiven = false;

    bool operator==(const ItemRow &) const = default;
};

/// The volume of a row made from its unit volume and count: "нет" when the unit volume is "нет";
/// the product in 12 characters with 4 decimals when it is a number; nothing for another text.
/// Raises an Error on a floating-point fault.
std::optional<QString> MadeRowVolume(const ItemRow &row);

/// The text of the row in a column of itemcolumns.h: the count written in 6 characters; the
/// row's volume as given, else as made (MadeRowVolume), else empty.
QString ItemRowText(const ItemRow &row, int col);
/// The six texts of the row.
QStringList ItemRowTexts(const ItemRow &row);
/// A row from its six texts: a count that is no whole number is 0; a row volume equal to the one
/// the row makes is not kept as given.
ItemRow ItemRowOf(const QStringList &texts, int category = 0);
/// Writes the text into the column: a count as its whole number (0 for another text), a row
/// volume as given (unless it is the one the row makes).
void SetItemRowText(ItemRow &row, int col, const QString &text);
