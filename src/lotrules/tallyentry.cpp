/*
 * Turns a typed line about a measured log into a log record. SplitTallyInput cuts the line into
 * the beginning of a species name, a length and the entry; SpeciesByBeginning resolves the first
 * and ParseTallyEntry reads the last. PlaceLog then finds the table diameter for the measure and
 * the length that goes with it, and MakeTallyLog packs the result. Diameters are compared as whole
 * hundredths of a centimetre, so equality and ties are exact. MakeTallyLog does not look at the
 * refusal, so it has to be checked after PlaceLog.
 */
#include "tallyentry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QRegularExpression>

#include "common/itemrow.h"
#include "common/numtext.h"

namespace {

// A diameter of the list in hundredths, or nullopt for a text that is no number.
std::optional<long long> listHundredths(const QString &text)
{
    const std::optional<double> value = DecimalValue(text.trimmed());
    // The bound keeps the product with 100 well inside long long, where llround is defined.
    if (!value || !std::isfinite(*value) || std::abs(*value) > 1e9)
        return std::nullopt;
    return std::llround(*value * 100);
}

} // namespace

// Reads a diameter with an optional leading minus and an optional count after an asterisk:
// "-24,3*5" gives 2430 hundredths and -5 pieces. A zero diameter, a zero count or a value over the
// limits gives nothing.
std::optional<TallyEntry> ParseTallyEntry(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(-?)\\s*(\\d{1,4})(?:[.,](\\d{1,2}))?\\s*(?:\\*\\s*(\\d{1,6})\\s*)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString fraction = match.captured(3);
    // Padded on the right, so that "24.3" means 30 hundredths and not 3.
    while (fraction.size() < 2)
        fraction.append(QLatin1Char('0'));
    TallyEntry entry;
    entry.hundredths = match.captured(2).toInt() * 100 + fraction.toInt();
    const int pieces = match.hasCaptured(4) ? match.captured(4).toInt() : 1;
    if (entry.hundredths <= 0 || entry.hundredths > MaxDiameter * 100 || pieces < 1 ||
        pieces > MaxLotCount)
        return std::nullopt;
    entry.pieces = match.captured(1).isEmpty() ? pieces : -pieces;
    return entry;
}

// Only cuts the text and checks nothing: "ель 6/24.3*2" gives "ель", "6" and "24.3*2". A minus
// belongs after the slash, as in "6/-24.3"; before the length it stops the number from being seen,
// and the whole "-6/24.3" becomes the entry.
TallyInput SplitTallyInput(const QString &text)
{
    TallyInput input;
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && text[at].isSpace())
            ++at;
    };
    skipBlanks();
    const qsizetype lettersFrom = at;
    while (at < text.size() && text[at].isLetter())
        ++at;
    input.species = text.mid(lettersFrom, at - lettersFrom);
    skipBlanks();
    // A length before a slash, the entry after it ("6/24.3"): two keys for a length.
    qsizetype numberEnd = at;
    while (numberEnd < text.size() &&
           (text[numberEnd].isDigit() || text[numberEnd] == u'.' || text[numberEnd] == u','))
        ++numberEnd;
    // Looks ahead without moving `at`: if no slash follows, the number is the diameter and must
    // stay in the entry.
    qsizetype slash = numberEnd;
    while (slash < text.size() && text[slash].isSpace())
        ++slash;
    if (numberEnd > at && slash < text.size() && text[slash] == u'/') {
        input.length = text.mid(at, numberEnd - at);
        input.length.replace(u',', u'.');
        at = slash + 1;
    } else if (at < text.size() && text[at] == u'/') {
        ++at;
        skipBlanks();
        // The other form, "/6,5 24.3": the length runs to the next blank, so a blank must part it
        // from the entry.
        const qsizetype lengthFrom = at;
        while (at < text.size() && !text[at].isSpace())
            ++at;
        input.length = text.mid(lengthFrom, at - lengthFrom);
        input.length.replace(u',', u'.');
    }
    input.entry = text.mid(at).trimmed();
    return input;
}

int SpeciesByBeginning(const QStringList &species, const QString &beginning,
                       QStringList *candidates)
{
    // Lower case comes first, so that a capital Ё is folded to е as well.
    const auto folded = [](QString text) { return text.trimmed().toLower().replace(u'ё', u'е'); };
    const QString wanted = folded(beginning);
    QStringList found;
    int first = -1;
    for (qsizetype i = 0; i < species.size(); ++i) {
        const QString name = folded(species[i]);
        // A full name wins at once, even if longer names begin with it; the candidates are then
        // left untouched.
        if (name == wanted)
            return static_cast<int>(i);
        // An empty beginning matches no name by its start, and a name listed twice counts once, so
        // it does not make the choice ambiguous.
        if (!wanted.isEmpty() && name.startsWith(wanted) && !found.contains(species[i])) {
            found.append(species[i]);
            if (first < 0)
                first = static_cast<int>(i);
        }
    }
    if (candidates)
        *candidates = found;
    return found.size() == 1 ? first : -1;
}

// Below 13.5 cm the class is the nearest whole centimetre, halves going up: 1249 gives 12, 1250
// gives 13. From there on the classes are even and an odd centimetre goes up: 1350 gives 14, 1499
// gives 14, 1500 gives 16.
int RoundwoodDiameterClass(int hundredths)
{
    if (hundredths < 1350)
        return (hundredths + 50) / 100;
    const int even = hundredths / 200 * 2;
    return hundredths - even * 100 >= 100 ? even + 2 : even;
}

// The index is that of the given list, which may be unsorted and hold texts that are no numbers;
// those are skipped. For 12, 16 and 20 a measure of 1400 is a tie and takes 16.
int NearestDiameterIndex(const QStringList &diameters, int hundredths)
{
    int best = -1;
    long long bestValue = 0;
    std::vector<long long> values;
    for (qsizetype i = 0; i < diameters.size(); ++i) {
        const std::optional<long long> d = listHundredths(diameters[i]);
        if (!d)
            continue;
        values.push_back(*d);
        const long long distance = std::llabs(*d - hundredths);
        const long long bestDistance = std::llabs(bestValue - hundredths);
        // Of two as near, the larger.
        if (best < 0 || distance < bestDistance || (distance == bestDistance && *d > bestValue)) {
            best = static_cast<int>(i);
            bestValue = *d;
        }
    }
    if (best < 0)
        return -1;
    // Beyond an end by more than half the step there: the table has no such diameter.
    std::sort(values.begin(), values.end());
    // For 12, 16 and 20 the end steps are 400, so 1000 to 2200 is accepted and 999 or 2201 is not.
    // A single diameter takes 50 hundredths either way.
    const std::size_t n = values.size();
    const long long lowStep = n > 1 ? values[1] - values[0] : 100;
    const long long highStep = n > 1 ? values[n - 1] - values[n - 2] : 100;
    if (hundredths < values[0] - lowStep / 2 || hundredths > values[n - 1] + highStep / 2)
        return -1;
    return best;
}

int DiameterClassIndex(const QStringList &diameters, int diameterClass)
{
    // Compared as numbers, so "14" and "14.0" both match class 14; a text that is no number equals
    // no class.
    for (qsizetype i = 0; i < diameters.size(); ++i)
        if (listHundredths(diameters[i]) == diameterClass * 100LL)
            return static_cast<int>(i);
    return -1;
}

namespace {

// "10.8", "130": the diameter as typed, without trailing zeros.
QString measuredText(int hundredths)
{
    // Six significant digits hold the four before the point and two after it that ParseTallyEntry
    // lets through.
    return QString::number(hundredths / 100.0, 'g', 6);
}

} // namespace

LogPlace PlaceLog(const TallyEntry &entry, int lengthIndex, const LogTables &tables)
{
    LogPlace place;
    const QStringList &diameters = tables.diameters;
    const int index = tables.whips
                          ? NearestDiameterIndex(diameters, entry.hundredths)
                          : DiameterClassIndex(diameters, RoundwoodDiameterClass(entry.hundredths));
    if (index < 0) {
        // value() gives an empty text for an empty list, where at() would be out of range.
        place.refusal = QStringLiteral("Диаметра %1 см нет в таблице (%2–%3 см)")
                            .arg(measuredText(entry.hundredths), diameters.value(0).trimmed(),
                                 diameters.value(diameters.size() - 1).trimmed());
        return place;
    }
    place.diameter = diameters.at(index);
    // The diameter is settled first because with categories the lengths depend on it.
    const QStringList lengths = tables.lengths(place.diameter);
    if (tables.categories) {
        // With categories lengthIndex is the category counted from 0, so index 2 is category 3; a
        // negative or too large index gives an empty length and is refused.
        place.length = lengths.value(lengthIndex);
        place.category = lengthIndex + 1;
        if (lengthIndex < 0 || place.length.isEmpty() || place.length == QStringLiteral("нет"))
            place.refusal = QStringLiteral("Для диаметра %1 нет %2-го разряда высот")
                                .arg(place.diameter.trimmed())
                                .arg(place.category);
    } else {
        place.length = lengths.value(lengthIndex);
        if (place.length.isEmpty())
            place.refusal = QStringLiteral("Выберите длину");
    }
    return place;
}

// The log keeps both the table's diameter and the measure itself, and its pieces keep their sign,
// negative for an entry typed with a minus.
TallyLog MakeTallyLog(const QString &species, const LogPlace &place, const TallyEntry &entry,
                      LogTime time)
{
    TallyLog log;
    log.species = RowText(species);
    log.length = RowText(place.length);
    log.diameter = RowText(place.diameter);
    log.category = static_cast<quint8>(place.category);
    log.hundredths = entry.hundredths;
    log.pieces = entry.pieces;
    log.time = time.seconds;
    log.offset = time.offset;
    return log;
}
