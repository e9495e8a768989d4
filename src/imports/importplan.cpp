/*
 * Turns measured logs into the rows of a lot, or into a list of refusals with their reasons.
 * PlanImport runs each log through one Planner, which finds the species of the log's group, asks
 * what that species offers, picks a length and lets PlaceLog judge the diameter. Species answers
 * and offers are kept in hashes for the whole run, so the tables are asked once per species. Each
 * log ends either in the plan's logs or, through leaveOut, among those left out, where its pieces
 * are also added to the count of its reason.
 */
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
    // At most one zero is dropped: 554 gives "5.54", 550 gives "5.50" and then "5.5", 500 gives
    // "5.00" and then "5.0".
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
    // Runs parallel to lengthCm: an index found among the values is used as the position in this
    // list, so neither may be filtered or sorted alone.
    QStringList lengths;
    QList<double> lengthCm; // NaN for a length that is no number
    std::optional<LogTables> tables;
    double shortest = 0, longest = 0;
};

} // namespace

ImportTables ImportTablesOf(MaterialLists &lists)
{
    ImportTables tables;
    tables.species = lists.species().items;
    // Both functions hold the lists by reference, so the lists must outlive the returned tables.
    // The species names are taken now, the lengths and tables only when asked.
    tables.lengths = [&lists](int s) { return lists.tallyLengths(s, {}, {}); };
    tables.logTables = [&lists](int s) { return lists.logTables(s, {}, {}); };
    return tables;
}

QStringList GroupsOf(const QList<MeasuredLog> &logs)
{
    QStringList groups;
    QSet<QString> seen;
    for (const MeasuredLog &log : logs)
        if (const QString folded = FoldedSpeciesName(log.group); !seen.contains(folded)) {
            // Compared folded but returned as first spelled in the file.
            seen.insert(folded);
            groups.append(log.group);
        }
    return groups;
}

QString LogsCounted(qint64 n)
{
    // The last two digits are checked first because 11 to 14 break the rule of the last digit: 21
    // gives "бревно" and 3 "бревна", but 111 gives "брёвен".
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

namespace {

// What the user chose for a species group of the file.
struct GroupSpecies {
    enum Kind { Matched, NotChosen, LeftOut } kind = NotChosen;
    // Used as an index only when the kind is Matched; for LeftOut it holds the user's answer,
    // which may be -1 or beyond the list.
    int species = -1; // when matched: its position in the list
};

// Places the logs one by one into the plan, asking the tables once per species.
class Planner {
  public:
    Planner(ImportPlan &plan, const ImportTables &tables, const ImportChoices &choices, LogTime now)
        : plan_(plan), tables_(tables), choices_(choices), now_(now)
    {
    }

    void place(const MeasuredLog &log)
    {
        // The first check that fails gives the log's only reason, so the order decides what the
        // user reads. The log's own values are checked before the tables are asked for.
        const GroupSpecies group = speciesOf(log.group);
        if (group.kind == GroupSpecies::NotChosen)
            return leaveOut(log, QStringLiteral("порода «%1» не выбрана").arg(log.group));
        if (group.kind == GroupSpecies::LeftOut)
            return leaveOut(log, QStringLiteral("порода «%1» не берётся").arg(log.group));
        // ReadLogList gives 0 pieces for a count it cannot read.
        if (log.pieces < 1)
            return leaveOut(log, QStringLiteral("количество не прочитано"));
        if (log.hundredths <= 0)
            return leaveOut(log, QStringLiteral("нет диаметра вершины под корой"));
        if (log.lengthCm <= 0)
            return leaveOut(log, QStringLiteral("нет длины"));
        // The reference points into the hash of offers and may not survive another insertion, so
        // it is used for this log only.
        const SpeciesOffer &offer = offerOf(group.species);
        if (!offer.tables || offer.lengths.isEmpty())
            return leaveOut(
                log,
                QStringLiteral("нет таблиц породы «%1»").arg(tables_.species.at(group.species)));
        // The largest length not longer than the log less the allowance; a log longer than the
        // list's longest (with the allowance) is no log of this material.
        const double usable = log.lengthCm - choices_.allowanceCm;
        // The 1e-6 cm keeps rounding in floating point from refusing a log exactly at the limit.
        // The message adds the allowance back, to speak of the log as measured: with a shortest
        // length of 300 cm and an allowance of 5, a log of 304 cm is "короче 3.05 м".
        if (usable + 1e-6 < offer.shortest)
            return leaveOut(
                log,
                QStringLiteral("короче %1 м").arg(Metres(offer.shortest + choices_.allowanceCm)));
        if (usable > offer.longest + 1e-6)
            return leaveOut(
                log,
                QStringLiteral("длиннее %1 м").arg(Metres(offer.longest + choices_.allowanceCm)));
        const TallyEntry entry{log.hundredths, log.pieces};
        const LogPlace place = PlaceLog(entry, longestWithin(offer, usable), *offer.tables);
        // The general reason groups the logs in the summary, while the log's own entry shows the
        // refusal PlaceLog gave, if it has text.
        if (!place.placed())
            return leaveOut(log, QStringLiteral("диаметр вне таблицы"), place.refusal);
        plan_.logs.append(
            MakeTallyLog(tables_.species.at(group.species), place, entry, log.time.value_or(now_)));
        // Counts pieces, not rows: a line of three pieces adds one row and 3 here.
        plan_.pieces += log.pieces;
    }

  private:
    // The species of a group: answered by the user, else matched by its name; a group neither
    // answered nor matched is told once.
    GroupSpecies speciesOf(const QString &name)
    {
        const QString folded = FoldedSpeciesName(name);
        if (const auto known = groups_.constFind(folded); known != groups_.cend())
            return *known;
        GroupSpecies group;
        // The user's answer goes before the name match, so a group whose name is in the list can
        // still be left out or given another species. A position outside the list counts as
        // leaving out.
        if (const auto answer = choices_.speciesOfGroup.constFind(folded);
            answer != choices_.speciesOfGroup.cend()) {
            const bool inList = *answer >= 0 && *answer < tables_.species.size();
            group = {inList ? GroupSpecies::Matched : GroupSpecies::LeftOut, *answer};
        } else if (const int named = SpeciesNamed(tables_.species, name); named >= 0) {
            group = {GroupSpecies::Matched, named};
        } else {
            plan_.unmatchedGroups.append(name);
        }
        // A group without a species is remembered too, which is what keeps its name from entering
        // unmatchedGroups twice.
        return *groups_.insert(folded, group);
    }

    const SpeciesOffer &offerOf(int species)
    {
        if (const auto found = offers_.constFind(species); found != offers_.cend())
            return *found;
        SpeciesOffer offer;
        offer.lengths = tables_.lengths(species);
        // A length that is no number keeps its place as NaN, so that positions still agree with
        // the list of texts.
        for (const QString &length : std::as_const(offer.lengths))
            offer.lengthCm.append(LengthCmOf(length).value_or(std::nan("")));
        QList<double> numbers;
        // NaN has no order and would break the sort, so only real numbers go into the range.
        for (double cm : std::as_const(offer.lengthCm))
            if (!std::isnan(cm))
                numbers.append(cm);
        std::sort(numbers.begin(), numbers.end());
        if (!numbers.isEmpty()) {
            offer.shortest = numbers.first();
            offer.longest = numbers.last();
        }
        offer.tables = tables_.logTables(species);
        return *offers_.insert(species, std::move(offer));
    }

    // The position of the largest length of the offer not longer than `usable` cm, or -1.
    static int longestWithin(const SpeciesOffer &offer, double usable)
    {
        // The list need not be sorted, and of equal lengths the first wins. With 300, 520 and 550
        // cm, a log of 554 cm and an allowance of 5 leave 549 usable, so the answer is position 1.
        int index = -1;
        for (int i = 0; i < offer.lengthCm.size(); ++i) {
            const double cm = offer.lengthCm.at(i);
            if (!std::isnan(cm) && cm <= usable + 1e-6 &&
                (index < 0 || cm > offer.lengthCm.at(index)))
                index = i;
        }
        return index;
    }

    void leaveOut(const MeasuredLog &log, const QString &reason, const QString &detail = {})
    {
        LeftOutLog left;
        left.line = log.line;
        left.log = QStringLiteral("%1 %2 м × %3 см")
                       .arg(log.group.isEmpty() ? QStringLiteral("(без породы)") : log.group,
                            log.lengthCm > 0 ? Metres(log.lengthCm) : QStringLiteral("?"),
                            log.hundredths > 0 ? Centimetres(log.hundredths) : QStringLiteral("?"));
        if (log.pieces > 1)
            left.log += QStringLiteral(", %1 шт.").arg(log.pieces);
        left.reason = detail.isEmpty() ? reason : detail;
        plan_.leftOut.append(left);
        // A log whose count was not read still counts as one, else its reason would be summed up
        // as 0 logs.
        const qint64 pieces = std::max(log.pieces, 1);
        const auto at = reasonAt_.constFind(reason);
        if (at == reasonAt_.cend()) {
            // Positions stay valid because reasons are only appended, which also keeps them in
            // order of first appearance.
            reasonAt_.insert(reason, plan_.reasons.size());
            plan_.reasons.append({reason, pieces});
        } else {
            plan_.reasons[*at].second += pieces;
        }
    }

    ImportPlan &plan_;
    const ImportTables &tables_;
    const ImportChoices &choices_;
    const LogTime now_;
    QHash<QString, GroupSpecies> groups_; // by the group's folded name
    QHash<int, SpeciesOffer> offers_;
    QHash<QString, qsizetype> reasonAt_;
};

} // namespace

ImportPlan PlanImport(const QList<MeasuredLog> &logs, const ImportTables &tables,
                      const ImportChoices &choices, LogTime now)
{
    ImportPlan plan;
    plan.logs.reserve(logs.size());
    Planner planner(plan, tables, choices, now);
    for (const MeasuredLog &log : logs)
        planner.place(log);
    return plan;
}
