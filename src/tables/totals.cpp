#include "totals.h"

#include <cmath>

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

// Adds one row's volume text to the species' line (started when the last line is another
// species') and to the grand total, as the rule does.
void addToSpeciesTotal(LotTotals &totals, const QString &species, const QString &volumeText)
{
    if (totals.lines.isEmpty() || totals.lines.back().species != species)
        totals.lines.append({species, QStringLiteral("0")});
    SpeciesTotalLine &line = totals.lines.back();
    const DecimalParse parsed = ParseDecimal(line.volume);
    const double lineValue = parsed.ok() ? parsed.value : 0;
    const double rowVolume = ParseDecimal(volumeText).value;
    totals.grandTotal = StoreDouble(CheckedAdd(totals.grandTotal, rowVolume));
    line.volume = FormatFixed(StoreDouble(CheckedAdd(lineValue, rowVolume)), 12, 4);
}

// The pieces of a row without a volume: its count as the grid writes it, or 0 for another text.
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

} // namespace

LotTotals SumTotals(const QList<ItemRow> &rows, const QStringList &species)
{
    // The rule works on the texts; it is taken only for lots whose volumes are not all plain.
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const ItemRow &row : rows)
        texts.append(ItemRowTexts(row));
    return SumTotals(texts, species);
}

LotTotals SumTotals(const QList<QStringList> &rows, const QStringList &species)
{
    LotTotals totals;
    for (const QString &name : species)
        for (const QStringList &row : rows)
            if (row.value(SpeciesCol) == name)
                addToSpeciesTotal(totals, name, row.value(RowVolumeCol));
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

void SpeciesTotals::add(const QStringList &row)
{
    change(row.value(SpeciesCol), row.value(RowVolumeCol), piecesOf(row), 1);
}

void SpeciesTotals::remove(const QStringList &row)
{
    change(row.value(SpeciesCol), row.value(RowVolumeCol), piecesOf(row), -1);
}

void SpeciesTotals::add(const ItemRow &row)
{
    change(row.species.text(), ItemRowText(row, RowVolumeCol), std::max(row.count, 0), 1);
}

void SpeciesTotals::remove(const ItemRow &row)
{
    change(row.species.text(), ItemRowText(row, RowVolumeCol), std::max(row.count, 0), -1);
}

void SpeciesTotals::change(const QString &species, const QString &volume, int count, int sign)
{
    if (volume == NoVolume) {
        rowsWithoutVolume_ += sign;
        piecesWithoutVolume_ += sign * count;
    }
    Sums &sums = sums_[species];
    sums.rows += sign;
    const qint64 units = regularUnits(volume);
    if (units < 0)
        sums.irregular += sign;
    else
        sums.units += sign * units;
}

LotTotals SpeciesTotals::totals(const QList<QStringList> &rows) const
{
    if (std::optional<LotTotals> kept = keptTotals())
        return *std::move(kept);
    return SumTotals(rows, species_);
}

LotTotals SpeciesTotals::totals(const QList<ItemRow> &rows) const
{
    if (std::optional<LotTotals> kept = keptTotals())
        return *std::move(kept);
    return SumTotals(rows, species_);
}

std::optional<LotTotals> SpeciesTotals::keptTotals() const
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
        lineUnits += found->units;
        if (lineUnits > MaxExactLineUnits)
            return std::nullopt;
        totals.lines.back().volume = lineText(lineUnits);
        grandUnits += found->units;
        additions += found->rows;
    }
    if (!grandTotalExact(additions, grandUnits))
        return std::nullopt;
    totals.grandTotal = static_cast<double>(grandUnits) / 10000.0;
    return totals;
}
