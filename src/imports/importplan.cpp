#include "importplan.h"

#include <cmath>

#include <QSet>

#include "common/errors.h"
#include "common/numtext.h"
#include "speciesnames.h"

namespace {

QString Centimetres(int hundredths)
{
    return MeasuredDiameterText(hundredths);
}

// "5.54", "1.0": to the centimetre, at least one decimal as the lists write lengths.
QString Metres(double cm)
{
    QString text = QString::number(std::round(cm) / 100.0, 'f', 2);
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

std::optional<double> LengthCmOf(const QString &text)
{
    bool ok = false;
    const double metres = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return std::round(metres * 1000.0) / 10.0; // to a millimetre
}

// What a species offers: its lengths with their values, its tables.
struct SpeciesOffer {
    QStringList lengths;
    QList<double> lengthCm; // NaN for a length that is no number
    std::optional<LogTables> tables;
    double shortest = 0, longest = 0;
};

} // namespace

QStringList GroupsOf(const QList<MeasuredLog> &logs)
{
    QStringList groups;
    QSet<QString> seen;
    for (const MeasuredLog &log : logs)
        if (const QString folded = FoldedSpeciesName(log.group); !seen.contains(folded)) {
            seen.insert(folded);
            groups.append(log.group);
        }
    return groups;
}

QString LogsCounted(qint64 n)
{
    const qint64 tens = n % 100, ones = n % 10;
    const char16_t *word = (tens >= 11 && tens <= 14) ? u"брёвен"
                           : ones == 1                ? u"бревно"
                           : (ones >= 2 && ones <= 4) ? u"бревна"
                                                      : u"брёвен";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf16(word));
}

QString ImportPlan::leftOutSummary() const
{
    QStringList parts;
    for (const auto &[reason, pieces] : reasons)
        parts.append(QStringLiteral("%1: %2").arg(reason, LogsCounted(pieces)));
    return parts.join(QStringLiteral("; "));
}

ImportPlan PlanImport(const QList<MeasuredLog> &logs, const ImportTables &tables,
                      const ImportChoices &choices, LogTime now)
{
    ImportPlan plan;
    QHash<QString, int> speciesOfGroup; // folded group → species, -1 none, -2 left out
    QHash<int, SpeciesOffer> offers;
    QHash<QString, qsizetype> reasonAt;
    const auto leaveOut = [&](const MeasuredLog &log, const QString &reason,
                              const QString &detail = {}) {
        LeftOutLog left;
        left.line = log.line;
        left.log = QStringLiteral("%1 %2 м × %3 см")
                       .arg(log.group.isEmpty() ? QStringLiteral("(без породы)") : log.group,
                            log.lengthCm > 0 ? Metres(log.lengthCm) : QStringLiteral("?"),
                            log.hundredths > 0 ? Centimetres(log.hundredths) : QStringLiteral("?"));
        if (log.pieces > 1)
            left.log += QStringLiteral(", %1 шт.").arg(log.pieces);
        left.reason = detail.isEmpty() ? reason : detail;
        plan.leftOut.append(left);
        const qint64 pieces = std::max(log.pieces, 1);
        const auto at = reasonAt.constFind(reason);
        if (at == reasonAt.cend()) {
            reasonAt.insert(reason, plan.reasons.size());
            plan.reasons.append({reason, pieces});
        } else {
            plan.reasons[*at].second += pieces;
        }
    };
    const auto offerOf = [&](int species) -> const SpeciesOffer & {
        auto found = offers.find(species);
        if (found != offers.end())
            return *found;
        SpeciesOffer offer;
        offer.lengths = tables.lengths(species);
        for (const QString &length : std::as_const(offer.lengths))
            offer.lengthCm.append(LengthCmOf(length).value_or(std::nan("")));
        QList<double> numbers;
        for (double cm : std::as_const(offer.lengthCm))
            if (!std::isnan(cm))
                numbers.append(cm);
        std::sort(numbers.begin(), numbers.end());
        if (!numbers.isEmpty()) {
            offer.shortest = numbers.first();
            offer.longest = numbers.last();
        }
        offer.tables = tables.logTables(species);
        return *offers.insert(species, std::move(offer));
    };

    plan.logs.reserve(logs.size());
    for (const MeasuredLog &log : logs) {
        // The species: answered by the user, else matched by its name.
        const QString folded = FoldedSpeciesName(log.group);
        auto known = speciesOfGroup.constFind(folded);
        if (known == speciesOfGroup.cend()) {
            int species = -1;
            if (const auto answer = choices.speciesOfGroup.constFind(folded);
                answer != choices.speciesOfGroup.cend())
                species = *answer < 0 || *answer >= tables.species.size() ? -2 : *answer;
            else
                species = SpeciesNamed(tables.species, log.group);
            known = speciesOfGroup.insert(folded, species);
            if (species == -1)
                plan.unmatchedGroups.append(log.group);
        }
        const int species = *known;
        if (species == -1) {
            leaveOut(log, QStringLiteral("порода «%1» не выбрана").arg(log.group));
            continue;
        }
        if (species == -2) {
            leaveOut(log, QStringLiteral("порода «%1» не берётся").arg(log.group));
            continue;
        }
        if (log.pieces < 1) {
            leaveOut(log, QStringLiteral("количество не прочитано"));
            continue;
        }
        if (log.hundredths <= 0) {
            leaveOut(log, QStringLiteral("нет диаметра вершины под корой"));
            continue;
        }
        if (log.lengthCm <= 0) {
            leaveOut(log, QStringLiteral("нет длины"));
            continue;
        }
        const SpeciesOffer &offer = offerOf(species);
        if (!offer.tables || offer.lengths.isEmpty()) {
            leaveOut(log, QStringLiteral("нет таблиц породы «%1»").arg(tables.species.at(species)));
            continue;
        }
        // The largest length not longer than the log less the allowance; a log longer than the
        // list's longest (with the allowance) is no log of this material.
        const double usable = log.lengthCm - choices.allowanceCm;
        if (usable + 1e-6 < offer.shortest) {
            leaveOut(
                log,
                QStringLiteral("короче %1 м").arg(Metres(offer.shortest + choices.allowanceCm)));
            continue;
        }
        if (usable > offer.longest + 1e-6) {
            leaveOut(
                log,
                QStringLiteral("длиннее %1 м").arg(Metres(offer.longest + choices.allowanceCm)));
            continue;
        }
        int lengthIndex = -1;
        for (int i = 0; i < offer.lengthCm.size(); ++i) {
            const double cm = offer.lengthCm.at(i);
            if (!std::isnan(cm) && cm <= usable + 1e-6 &&
                (lengthIndex < 0 || cm > offer.lengthCm.at(lengthIndex)))
                lengthIndex = i;
        }
        const LogPlace place =
            PlaceLog(TallyEntry{log.hundredths, log.pieces}, lengthIndex, *offer.tables);
        if (!place.placed()) {
            leaveOut(log, QStringLiteral("диаметр вне таблицы"), place.refusal);
            continue;
        }
        TallyLog placed;
        placed.species = RowText(tables.species.at(species));
        placed.length = RowText(place.length);
        placed.diameter = RowText(place.diameter);
        placed.category = static_cast<quint8>(place.category);
        placed.hundredths = log.hundredths;
        placed.pieces = log.pieces;
        const LogTime time = log.time.value_or(now);
        placed.time = time.seconds;
        placed.offset = time.offset;
        plan.logs.append(placed);
        plan.pieces += log.pieces;
    }
    return plan;
}
