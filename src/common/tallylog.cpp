/*
 * Converts a tallied log's key, diameter and time between stored numbers and texts. Diameters are
 * whole hundredths of a centimetre and moments are UTC seconds with an offset, so no floating
 * point is involved. The two parsers trim their text, check its shape by position, read the
 * numbers through the shared digits helper and return nothing on a misfit. The KeyOf overloads
 * build the same RowKey from a row and from a log, so the two can be matched by equality or hash.
 */
#include "tallylog.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include <QDateTime>
#include <QHashFunctions>
#include <QTimeZone>

namespace {

// The value of `count` decimal digits at `at`, or -1 when one of them is no digit.
int digits(QStringView text, qsizetype at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        // The index is not checked here: callers must first make sure that at + count stays within
        // the text.
        const QChar c = text[at + i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

RowKey KeyOf(const ItemRow &row)
{
    return {row.species.id(), row.length.id(), row.diameter.id(), row.category};
}

RowKey KeyOf(const TallyLog &log)
{
    return {log.species.id(), log.length.id(), log.diameter.id(), log.category};
}

size_t qHash(const RowKey &key, size_t seed)
{
    // Hashes the same four fields that RowKey's equality compares, so equal keys get equal hashes.
    return qHashMulti(seed, key.species, key.length, key.diameter, key.category);
}

QString MeasuredDiameterText(int hundredths)
{
    const int whole = hundredths / 100;
    const int rest = hundredths % 100;
    // A final zero is dropped but one decimal stays: 2430 gives 24.3 and 2400 gives 24.0.
    if (rest % 10 == 0)
        return QStringLiteral("%1.%2").arg(whole).arg(rest / 10);
    // The padding matters for small remainders: 2405 leaves 5 and must read 24.05, not 24.5.
    return QStringLiteral("%1.%2").arg(whole).arg(rest, 2, 10, QLatin1Char('0'));
}

QString LogDiameterText(const TallyLog &log)
{
    return MeasuredDiameterText(log.hundredths) + QStringLiteral(" → ") +
           log.diameter.text().trimmed();
}

std::optional<int> ParseMeasuredDiameter(QStringView text)
{
    text = text.trimmed();
    qsizetype point = text.indexOf(u'.');
    qsizetype decimals = 0;
    if (point < 0) {
        point = text.size(); // a whole diameter
    } else {
        decimals = text.size() - point - 1;
        if (decimals < 1 || decimals > 2)
            return std::nullopt;
    }
    // Refuses an empty text and one starting with the point; the limit of four digits also keeps
    // the sums below within an int.
    if (point < 1 || point > 4)
        return std::nullopt;
    const int whole = digits(text, 0, static_cast<int>(point));
    const int rest = decimals > 0 ? digits(text, point + 1, static_cast<int>(decimals)) : 0;
    if (whole < 0 || rest < 0)
        return std::nullopt;
    // A single decimal counts tenths: 24.3 gives 2400 + 30 = 2430, while 24.35 gives 2400 + 35 =
    // 2435.
    const int hundredths = whole * 100 + (decimals == 1 ? rest * 10 : rest);
    if (hundredths < 1 || hundredths > MaxDiameter * 100)
        return std::nullopt;
    return hundredths;
}

int LocalOffsetAt(qint64 secondsSinceEpoch)
{
    // The zone's offset is asked once a quarter of an hour (no zone changes its offset at
    // another moment): the tally and the import ask it for many logs.
    struct Offset {
        qint64 quarter = std::numeric_limits<qint64>::min();
        int seconds = 0;
    };
    // One remembered quarter per thread, so no lock is needed.
    thread_local Offset offset;
    // Division truncates towards zero, so negative moments are shifted first to round down: -1
    // falls in quarter -1, not 0.
    const qint64 quarter =
        secondsSinceEpoch >= 0 ? secondsSinceEpoch / 900 : (secondsSinceEpoch - 899) / 900;
    if (offset.quarter != quarter) {
        offset.quarter = quarter;
        offset.seconds = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).offsetFromUtc();
    }
    return offset.seconds;
}

QString LogTimeText(qint64 secondsSinceEpoch, int offsetSeconds)
{
    // Made by hand: a lot writes many of them.
    const qint64 local = secondsSinceEpoch + offsetSeconds;
    // Rounds down as well, which keeps inDay from 0 to 86399: a local second of -1 is day -1,
    // 23:59:59.
    const qint64 days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const int inDay = static_cast<int>(local - days * 86400);
    int year = 0, month = 0, day = 0;
    QDate(1970, 1, 1).addDays(days).getDate(&year, &month, &day);
    const int minutes = std::abs(offsetSeconds) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", year, month, day,
                  inDay / 3600, inDay / 60 % 60, inDay % 60, offsetSeconds < 0 ? '-' : '+',
                  minutes / 60, minutes % 60);
    return QString::fromLatin1(text);
}

std::optional<LogTime> ParseLogTime(QStringView text)
{
    // yyyy-MM-ddTHH:mm:ss then Z or ±hh:mm, read by hand: a lot keeps many of them.
    text = text.trimmed();
    // The length with Z or with a numeric offset; checking it first keeps every fixed index below
    // in range.
    if (text.size() != 20 && text.size() != 25)
        return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':')
        return std::nullopt;
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2),
              second = digits(text, 17, 2);
    // Also catches the -1 that digits returns for a non-digit: such a month, day or time is
    // invalid, and such a year is before 1970.
    if (!date.isValid() || date.year() < 1970 || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    int offset = 0;
    if (text.size() == 20) {
        if (text[19] != u'Z')
            return std::nullopt;
    } else {
        const QChar sign = text[19];
        const int hours = digits(text, 20, 2), minutes = digits(text, 23, 2);
        if ((sign != u'+' && sign != u'-') || text[22] != u':' || hours < 0 || hours > 14 ||
            minutes < 0 || minutes > 59)
            return std::nullopt;
        offset = (hours * 60 + minutes) * 60 * (sign == u'-' ? -1 : 1);
    }
    const qint64 days = date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    // The text tells local time, so the offset is subtracted to reach UTC: 11:05:32 at +03:00 is
    // 39932 - 10800 = 29132 seconds, or 08:05:32.
    return LogTime{days * 86400 + hour * 3600 + minute * 60 + second - offset, offset};
}

QString LogTimeShown(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch)
        .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
