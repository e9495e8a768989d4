#include "totals.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/errors.h"
#include "common/floatops.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"

namespace {

// A volume at most this many whole digits long is summed as whole ten-thousandths.
constexpr int MaxRegularDigits = 6;
// A species line up to this many ten-thousandths re-reads its own text exactly: a double holds
// it to far better than half a ten-thousandth.
constexpr qint64 MaxExactLineUnits = qint64(1e10) * 10000;

// The volume text in ten-thousandths when it is a plain non-negative 4-decimal number of a sane
// size (as the look-up writes it), 0 for "нет"; -1 for anything else.
qint64 regularUnits(const QString &text)
{
    if (text == QStringLiteral("нет"))
        return 0;
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype point = text.indexOf(u'.', i);
    const qsizetype whole = point - i;
    if (point < 0 || whole < 1 || whole > MaxRegularDigits || text.size() - point != 5)
        return -1;
    qint64 units = 0;
    for (qsizetype k = i; k < text.size(); ++k) {
        if (k == point)
            continue;
        const char16_t c = text[k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        units = units * 10 + (c - u'0');
    }
    return units;
}

QString lineText(qint64 units)
{
    return FormatFixed(static_cast<double>(units) / 10000.0, 12, 4);
}

// Whether the rule's grand total, n additions of doubles each within a rounding of a multiple of
// 1e-4 and never above the total, stays within a third of a ten-thousandth of the exact sum:
// each addition errs by at most one and a half units in the last place of the total.
bool grandTotalExact(qint64 additions, qint64 units)
{
    if (units == 0)
        return true;
    const double total = static_cast<double>(units) / 10000.0;
    const double ulp = std::ldexp(1.0, std::ilogb(total) - 52);
    return 1.5 * static_cast<double>(additions) * ulp < 1e-4 / 3;
}

// Adds one row's volume (as its text reads) to the species' line (started when the last line is
// another species') and to the grand total, as the rule does.
void addToSpeciesTotal(LotTotals &totals, const QString &species, double rowVolume, qint64 pieces)
{
    if (totals.lines.isEmpty() || totals.lines.back().species != species)
        totals.lines.append({species, QStringLiteral("0")});
    SpeciesTotalLine &line = totals.lines.back();
    line.pieces += pieces;
    totals.pieces += pieces;
    const DecimalParse parsed = ParseDecimal(line.volume);
    const double lineValue = parsed.ok() ? parsed.value : 0;
    totals.grandTotal = StoreDouble(CheckedAdd(totals.grandTotal, rowVolume));
    line.volume = FormatFixed(StoreDouble(CheckedAdd(lineValue, rowVolume)), 12, 4);
}

// The pieces of a row: its count as the grid writes it, or 0 for another text.
int piecesOf(const QStringList &row)
{
    bool ok = false;
    const int count = row.value(CountCol).trimmed().toInt(&ok);
    return ok && count > 0 ? count : 0;
}

const QString NoVolume = QStringLiteral("нет");

bool withoutVolume(const QStringList &row)
{
    return row.value(RowVolumeCol) == NoVolume;
}

// A Russian noun after a number: "1 строка", "2 строки", "5 строк".
QString counted(qint64 n, const char *one, const char *few, const char *many)
{
    const qint64 tens = n % 100;
    const qint64 units = n % 10;
    const char *word = (tens >= 11 && tens <= 14)   ? many
                       : units == 1                 ? one
                       : (units >= 2 && units <= 4) ? few
                                                    : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

// The first slot to try for a key in a table of `size` slots, a power of two: the high bits of
// the key times the golden ratio, which all bits of the key stir.
std::size_t slotOf(quint64 key, std::size_t size)
{
    const int bits = std::countr_zero(size);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
}

} // namespace

RowVolume RowVolumes::of(const ItemRow &row)
{
    const auto read = [](const QString &text) {
        RowVolume volume{regularUnits(text), 0, text == NoVolume};
        try {
            volume.value = ParseDecimal(text).value;
        } catch (const Error &) {
            volume.fault = true; // beyond the range of a double: the rule raises on it
        }
        return volume;
    };
    if (row.volumeGiven) {
        auto found = given_.constFind(row.givenVolume.id());
        if (found == given_.cend())
            found = given_.insert(row.givenVolume.id(), read(row.givenVolume.text()));
        return *found;
    }
    // A cache: when half full it starts empty again, twice as big up to its largest size.
    constexpr std::size_t LargestTable = std::size_t(1) << 20;
    if (2 * (madeCount_ + 1) > made_.size()) {
        made_.assign(std::clamp<std::size_t>(2 * made_.size(), 1024, LargestTable), {});
        madeCount_ = 0;
    }
    // Never 0: the unit volume's number is below 2^32.
    const quint64 key = ((quint64(row.unitVolume.id()) + 1) << 32) | quint32(row.count);
    std::size_t i = slotOf(key, made_.size());
    while (made_[i].key != 0) {
        if (made_[i].key == key)
            return made_[i].volume;
        i = (i + 1) & (made_.size() - 1);
    }
    made_[i] = {key, read(ItemRowText(row, RowVolumeCol))};
    ++madeCount_;
    return made_[i].volume;
}

LotTotals SumTotals(const QList<ItemRow> &rows, const QStringList &species)
{
    RowVolumes volumes;
    return SumTotals(rows, species, volumes);
}

LotTotals SumTotals(const QList<ItemRow> &rows, const QStringList &species, RowVolumes &volumes)
{
    LotTotals totals;
    for (const QString &name : species) {
        const RowText id(name);
        for (const ItemRow &row : rows)
            if (row.species == id) {
                const RowVolume volume = volumes.of(row);
                if (volume.fault)
                    ParseDecimal(ItemRowText(row, RowVolumeCol)); // raises the fault
                addToSpeciesTotal(totals, name, volume.value, std::max(row.count, 0));
            }
    }
    for (const ItemRow &row : rows)
        if (const RowVolume volume = volumes.of(row); volume.none) {
            ++totals.rowsWithoutVolume;
            totals.piecesWithoutVolume += std::max(row.count, 0);
        }
    return totals;
}

LotTotals SumTotals(const QList<QStringList> &rows, const QStringList &species)
{
    LotTotals totals;
    for (const QString &name : species)
        for (const QStringList &row : rows)
            if (row.value(SpeciesCol) == name)
                addToSpeciesTotal(totals, name, ParseDecimal(row.value(RowVolumeCol)).value,
                                  piecesOf(row));
    for (const QStringList &row : rows)
        if (withoutVolume(row)) {
            ++totals.rowsWithoutVolume;
            totals.piecesWithoutVolume += piecesOf(row);
        }
    return totals;
}

QString WithoutVolumeLine(const LotTotals &totals)
{
    if (totals.rowsWithoutVolume == 0)
        return QString();
    return QStringLiteral("без объёма: %1, %2 шт.")
        .arg(counted(totals.rowsWithoutVolume, "строка", "строки", "строк"))
        .arg(totals.piecesWithoutVolume);
}

QString LotPiecesLine(const LotTotals &totals)
{
    return QStringLiteral("Всего %1 шт.").arg(totals.pieces);
}

QString GrandTotalLine(double grandTotal)
{
    return QStringLiteral("Итого по всем породам: ") + FormatFixed(grandTotal, 10, 4) +
           QStringLiteral(" м.куб.");
}

void SpeciesTotals::reset(const QStringList &species)
{
    species_ = species;
    sums_.clear();
    rowsWithoutVolume_ = 0;
    piecesWithoutVolume_ = 0;
}

void SpeciesTotals::add(const ItemRow &row)
{
    change(row.species.text(), volumes_.of(row), std::max(row.count, 0), 1);
}

void SpeciesTotals::remove(const ItemRow &row)
{
    change(row.species.text(), volumes_.of(row), std::max(row.count, 0), -1);
}

void SpeciesTotals::change(const QString &species, const RowVolume &volume, int count, int sign)
{
    if (volume.none) {
        rowsWithoutVolume_ += sign;
        piecesWithoutVolume_ += sign * count;
    }
    Sums &sums = sums_[species];
    sums.rows += sign;
    sums.pieces += sign * count;
    if (volume.units < 0)
        sums.irregular += sign;
    else
        sums.units += sign * volume.units;
}

LotTotals SpeciesTotals::totals(const QList<ItemRow> &rows) const
{
    std::optional<LotTotals> kept = keptTotals(rows);
    if (!kept)
        return SumTotals(rows, species_, volumes_);
    return *std::move(kept);
}

std::optional<LotTotals> SpeciesTotals::keptTotals(const QList<ItemRow> &rows) const
{
    LotTotals totals;
    totals.rowsWithoutVolume = rowsWithoutVolume_;
    totals.piecesWithoutVolume = piecesWithoutVolume_;
    qint64 lineUnits = 0;
    qint64 grandUnits = 0;
    qint64 additions = 0;
    for (const QString &name : species_) {
        const auto found = sums_.constFind(name);
        if (found == sums_.cend() || found->rows == 0)
            continue;
        if (found->irregular > 0)
            return std::nullopt;
        // A name the list holds twice in a row adds to the same line again, as the rule does.
        if (totals.lines.isEmpty() || totals.lines.back().species != name) {
            totals.lines.append({name, QString()});
            lineUnits = 0;
        }
        totals.lines.back().pieces += found->pieces;
        totals.pieces += found->pieces;
        lineUnits += found->units;
        if (lineUnits > MaxExactLineUnits)
            return std::nullopt;
        totals.lines.back().volume = lineText(lineUnits);
        grandUnits += found->units;
        additions += found->rows;
    }
    if (grandTotalExact(additions, grandUnits)) {
        totals.grandTotal = static_cast<double>(grandUnits) / 10000.0;
        return totals;
    }
    // The lines are exact; the grand total is added up as the rule adds it, row by row in the
    // order of the species list, each row's volume as its text reads.
    for (const QString &name : species_) {
        const RowText id(name);
        for (const ItemRow &row : rows)
            if (row.species == id)
                totals.grandTotal =
                    StoreDouble(CheckedAdd(totals.grandTotal, volumes_.of(row).value));
    }
    return totals;
}
