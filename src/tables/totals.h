#pragma once
// The species totals: one line per species that occurs in the lot, in the order of the species
// list, with the sum of its rows' volumes and of their pieces, and the grand total of all rows
// with the lot's pieces.
//
// The rule they follow is the sum row by row: a line's running value is read back from its own
// 4-decimal text before each addition, so a species total is rounded after every row, while the
// grand total adds the row volumes as they read, in the order of the species list and then of the
// rows. SumTotals computes exactly that. SpeciesTotals keeps the same texts up to date as rows
// come and go, in time that does not grow with the lot: row volumes are 4-decimal texts, so their
// sums are kept as whole ten-thousandths, which give the very texts of the rule as long as no
// rounding of the rule can reach the fourth decimal; outside those bounds (a negative or huge
// volume, a text that is not a volume) it falls back on the rule itself.

#include <cstddef>
#include <optional>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/itemrow.h"

/// The headings of the totals grid.
inline const QStringList TotalsHeadings{QStringLiteral("Порода:"),
                                        QStringLiteral("Общий объем, м.куб."),
                                        QStringLiteral("Кол-во, шт.")};

struct SpeciesTotalLine {
    QString species;
    QString volume; ///< 12 characters, 4 decimals
    qint64 pieces = 0;
    bool operator==(const SpeciesTotalLine &) const = default;
};

struct LotTotals {
    QList<SpeciesTotalLine> lines;
    double grandTotal = 0;
    qint64 pieces = 0;              ///< of all rows the lines count
    int rowsWithoutVolume = 0;      ///< rows whose volume is "нет", which count as zero
    qint64 piecesWithoutVolume = 0; ///< their pieces
    bool operator==(const LotTotals &) const = default;
};

/// The totals of the rows (the six texts of each item row) by the rule above, from scratch.
/// Rows whose species is not in the list count nowhere. Raises an Error on a floating-point fault.
LotTotals SumTotals(const QList<QStringList> &rows, const QStringList &species);
LotTotals SumTotals(const QList<ItemRow> &rows, const QStringList &species);

/// A row's volume as the totals read its text: in ten-thousandths when it is a plain 4-decimal
/// number of a sane size (-1 when not), its value, and whether it is "нет".
struct RowVolume {
    qint64 units = 0;
    double value = 0;
    bool none = false;
    bool fault = false; ///< the text is a number beyond the range of a double
};

/// The volumes of rows, each text read once: rows share a few unit volumes and counts.
class RowVolumes {
  public:
    RowVolume of(const ItemRow &row);

  private:
    // Unit volume and count → the volume made of them, in a table of open addressing (a row's
    // look-up is one probe or two); it is emptied when it would grow beyond its largest size.
    struct Made {
        quint64 key = 0; // 0: an empty slot
        RowVolume volume;
    };
    std::vector<Made> made_;
    std::size_t madeCount_ = 0;
    QHash<quint32, RowVolume> given_; // the text given
};

LotTotals SumTotals(const QList<ItemRow> &rows, const QStringList &species, RowVolumes &volumes);

/// "Итого по всем породам: <grand total in 10 characters, 4 decimals> м.куб."
QString GrandTotalLine(double grandTotal);

/// "Всего 1234 шт." — the lot's pieces, shown beside the grand total line.
QString LotPiecesLine(const LotTotals &totals);

/// "без объёма: 2 строки, 7 шт." — the rows the totals count as zero; empty when there are none.
QString WithoutVolumeLine(const LotTotals &totals);

/// The totals kept row by row: add() and remove() each row as it enters and leaves the lot.
class SpeciesTotals {
  public:
    /// No rows, and the species list whose order the lines follow.
    void reset(const QStringList &species);
    void add(const ItemRow &row);
    void remove(const ItemRow &row);
    /// The totals of the rows added and not removed, which are `rows`: from the kept sums, or
    /// from `rows` by SumTotals when the sums cannot give the rule's texts.
    LotTotals totals(const QList<ItemRow> &rows) const;

  private:
    struct Sums {
        qint64 rows = 0;
        qint64 units = 0;     // the regular rows' volumes in ten-thousandths
        qint64 irregular = 0; // rows whose volume is not a plain 4-decimal text of a sane size
        qint64 pieces = 0;
    };
    void change(const QString &species, const RowVolume &volume, int count, int sign);
    // The totals from the sums, or nothing when they cannot give the rule's texts; the grand
    // total added up row by row from `rows` when the sums cannot give it.
    std::optional<LotTotals> keptTotals(const QList<ItemRow> &rows) const;

    QStringList species_;
    QHash<QString, Sums> sums_;
    int rowsWithoutVolume_ = 0;
    qint64 piecesWithoutVolume_ = 0;
    mutable RowVolumes volumes_;
};
