#pragma once
// A log the tally counted, as the lot keeps it: the row it was counted into (species, length,
// diameter class, category), its diameter as measured, how many logs of it the entry gave and
// when. The rows of a lot stay the sums by class; its logs say where those sums came from.

#include <optional>

#include <QString>
#include <QStringView>

#include "itemrow.h"

struct TallyLog {
    RowText species;
    RowText length;   ///< whips with categories: the category's length
    RowText diameter; ///< the class the measured diameter fell in, as the row writes it
    quint8 category = 0;
    qint32 hundredths = 0; ///< the diameter as measured, in hundredths of a centimetre
    qint32 pieces = 1;     ///< logs of that diameter the entry gave (24*5: five)
    qint64 time = 0;       ///< the moment of the entry, in seconds since 1970 (UTC)
    qint32 offset = 0;     ///< the offset from UTC the moment was told in, in seconds
    bool operator==(const TallyLog &) const = default;
};

/// What tells a row of the lot from another, and the logs counted into it: the species, length,
/// diameter and category.
struct RowKey {
    quint32 species = 0, length = 0, diameter = 0;
    quint8 category = 0;
    bool operator==(const RowKey &) const = default;
};
RowKey KeyOf(const ItemRow &row);
RowKey KeyOf(const TallyLog &log);
size_t qHash(const RowKey &key, size_t seed = 0);

/// The largest number of logs a lot keeps, bounded as its rows are by the lot file's size.
constexpr int MaxTallyLogs = 1000000;

/// A measured diameter as the user reads it: "24.3", "24.35", "24.0".
QString MeasuredDiameterText(int hundredths);
/// A log's measured diameter and its class: "24.3 → 24".
QString LogDiameterText(const TallyLog &log);
/// A measured diameter written as MeasuredDiameterText writes it, or whole ("23", as a
/// spreadsheet writes 23.0 back), blanks around allowed; in hundredths, from 0.01 to 9999 cm;
/// nothing for another text.
std::optional<int> ParseMeasuredDiameter(QStringView text);

/// The offset from UTC of the local zone at the moment, in seconds.
int LocalOffsetAt(qint64 secondsSinceEpoch);
/// The moment told at the offset, as the lot file keeps it: "2026-12-16T11:05:32+03:00".
QString LogTimeText(qint64 secondsSinceEpoch, int offsetSeconds);
/// A moment and the offset it was told at.
struct LogTime {
    qint64 seconds = 0;
    int offset = 0;
    bool operator==(const LogTime &) const = default;
};
/// The moment of a text as LogTimeText writes it (or with "Z" for UTC), told in a year from 1970
/// to 9999, with its offset; nothing for another text. What it reads, LogTimeText writes again.
std::optional<LogTime> ParseLogTime(QStringView text);
/// The moment as the journal shows it, in local time: "16.12.2026 11:05:32".
QString LogTimeShown(qint64 secondsSinceEpoch);
