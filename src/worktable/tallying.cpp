// The tally of the work table: logs entered one by one (or a few at a time) by species, length
// and measured diameter, each counted into the row of its class; and equal rows merged.

#include "worktable.h"

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "itemmodels.h"
#include "lostpieces.h"
#include "lotrules/equalrows.h"
#include "lotrules/lotlogs.h"
#include "lotrules/lotrecount.h"
#include "lotrules/tallyentry.h"
#include "lotrules/tallyline.h"
#include "tables/lookup.h"
#include "worktablecommands.h"

QStringList WorkTable::tallyLengths(int speciesIndex)
{
    return cursor_.tallyLengths(speciesIndex);
}

WorkTable::TallyOutcome WorkTable::tally(int speciesIndex, int lengthIndex, const QString &text)
{
    TallyOutcome outcome;
    if (!hasTable() || !material()) {
        outcome.message = QStringLiteral("Сначала выберите материал");
        return outcome;
    }
    // The species and the length typed before the entry are chosen first, as the panel's lists
    // would choose them; a line of nothing else counts nothing.
    const TallyLine line = ReadTallyLine(text, species().items, speciesIndex, lengthIndex,
                                         [this](int species) { return tallyLengths(species); });
    if (line.chose) {
        outcome.species = line.species;
        outcome.length = line.length;
    }
    if (line.refused() || !line.entry) {
        outcome.taken = !line.refused();
        outcome.message = line.refused() ? line.refusal : line.choiceSaid;
        return outcome;
    }
    const QString species = this->species().at(line.species);
    // What the species offers a log: the material's diameters and lengths, or for whips the
    // species' own.
    const std::optional<LogTables> tables = cursor_.logTables(line.species);
    if (!tables) {
        outcome.message = QStringLiteral("Нет таблиц породы «%1»").arg(species);
        return outcome;
    }
    const LogPlace place = PlaceLog(*line.entry, line.length, *tables);
    if (!place.placed()) {
        outcome.message = place.refusal;
        return outcome;
    }
    // The log's moment is told when it is counted.
    countLogs(MakeTallyLog(species, place, *line.entry, {}), outcome);
    return outcome;
}

void WorkTable::countLogs(const TallyLog &log, TallyOutcome &outcome)
{
    ItemRow values = RowOfLog(log);
    const QString said =
        QStringLiteral("%1 %2 × %3")
            .arg(log.species.text(), log.length.text(), log.diameter.text().trimmed());
    // The row a new table starts with is no log: the first log counted takes its place.
    const bool replacesStartingRow = log.pieces > 0 && holdsOnlyTheStartingRow();
    int row = replacesStartingRow ? 1 : contents_.lotRows().find(KeyOf(values)) + 1;
    const int before = row > 0 && !replacesStartingRow ? contents_.lotRows().at(row - 1).count : 0;
    const long long after = static_cast<long long>(before) + log.pieces;
    if (row == 0 && log.pieces < 0) {
        outcome.message = QStringLiteral("Строки %1 нет: убавлять нечего").arg(said);
        return;
    }
    if (after > MaxLotCount) {
        outcome.message = QStringLiteral("В строке не больше %1 шт.").arg(MaxLotCount);
        return;
    }
    if (after <= 0 && rowCount() == 1) {
        outcome.message = QStringLiteral("Единственную строку партии не убрать");
        return;
    }
    outcome.pieces = log.pieces;
    runCommand(log.pieces > 0 ? QStringLiteral("%1, %2 шт.").arg(said).arg(log.pieces)
                              : QStringLiteral("%1, убрано %2 шт.").arg(said).arg(-log.pieces),
               [&] {
                   contents_.setStartingRow(false);
                   values.count = static_cast<int>(after);
                   // The log is the lot's as well: added, or the newest of the row taken away first
                   // (the rest of what is taken comes from the pieces counted by hand).
                   if (log.pieces > 0) {
                       TallyLog counted = log;
                       counted.time = clock_();
                       counted.offset = LocalOffsetAt(counted.time);
                       contents_.insertLog(contents_.journal().count(), counted);
                   } else {
                       contents_.takeNewestLogs(KeyOf(values), -qint64(log.pieces));
                   }
                   outcome.taken = true;
                   if (row == 0) {
                       const int at = rowCount();
                       contents_.insertRows(at, {values});
                       row = at + 1;
                   } else if (replacesStartingRow) {
                       contents_.editRow(row, [&](ItemRow &cells) { cells = values; });
                   } else if (after > 0) {
                       contents_.editRow(row, [&](ItemRow &cells) { cells.count = values.count; });
                   } else {
                       contents_.removeRows(row - 1, 1);
                       refreshTotals();
                       moveCurrent(cursor_.col(), std::min(row, rowCount()));
                       outcome.message = QStringLiteral("%1 → 0 шт., строка убрана").arg(said);
                       return;
                   }
                   moveCurrent(cursor_.col(), row);
                   lookUpRow(row);
                   refreshTotals();
                   outcome.row = row;
                   outcome.message = QStringLiteral("%1 → %2 шт.").arg(said).arg(after);
               });
}

int WorkTable::mergeEqualRows()
{
    if (!hasTable())
        return 0;
    QList<ItemRow> rows = MergedEqualRows(this->rows());
    const int merged = rowCount() - static_cast<int>(rows.size());
    if (merged == 0)
        return 0;
    return runCommand(QStringLiteral("объединение строк"), [&] {
        Replacement replacement(*this);
        putRows(std::move(rows), std::nullopt, cursor_.row());
        return merged;
    });
}

int WorkTable::importLogs(const QList<TallyLog> &logs, const QString &label)
{
    if (!hasTable() || logs.isEmpty())
        return 0;
    Lot next = lot();
    // The row a new table starts with is no log: the logs take its place.
    if (holdsOnlyTheStartingRow())
        next.rows.clear();
    const int rowsBefore = static_cast<int>(next.rows.size());
    AddLogsToLot(next, logs);
    const LotRecount recount = RecountLot(next, folder(), species().items);
    if (!recount.taken())
        throw Error(recount.refusal);
    // The row of the last log becomes current: of equal rows, the one that took the logs.
    const int current = RowsTakingLogs(next.rows).value(KeyOf(next.logs.back())) + 1;
    return runCommand(label, [&] {
        Replacement replacement(*this);
        contents_.setStartingRow(false);
        const int added = static_cast<int>(next.rows.size()) - rowsBefore;
        putRows(std::move(next.rows), std::move(next.logs), current);
        return added;
    });
}

void WorkTable::putRows(QList<ItemRow> rows, std::optional<QList<TallyLog>> logs, int current)
{
    // The current cell leaves the rows first, so that the views never move it themselves.
    const int col = cursor_.col();
    if (cursor_.row() > 0) {
        emit currentCellMoved(col, 0);
        cursor_.place(col, 0);
    }
    contents_.replaceRows(std::move(rows), species().items);
    if (logs)
        contents_.replaceLogs(std::move(*logs));
    refreshTotals();
    moveCurrent(col, std::clamp(current, 1, rowCount()));
}

// ---- The logs ----

WorkTable::TallyOutcome WorkTable::removeLogs(QList<qsizetype> positions)
{
    TallyOutcome outcome;
    const TallyJournal &journal = contents_.journal();
    positions.erase(std::remove_if(positions.begin(), positions.end(),
                                   [&](qsizetype p) { return p < 0 || p >= journal.count(); }),
                    positions.end());
    if (positions.isEmpty())
        return outcome;
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    const LogRemoval removal = PlanLogRemoval(rows(), journal, positions);
    if (removal.leavesNoRow) {
        outcome.message = QStringLiteral("Единственную строку партии не убрать");
        return outcome;
    }
    const QString label = LogRemovalLabel(journal, positions, removal.pieces);
    return runCommand(label, [&] {
        contents_.removeLogs(positions);
        int first = rowCount();
        for (const auto &change : removal.counts) {
            const int r = change.first, count = change.second; // a lambda below takes them
            first = std::min(first, r);
            if (count == 0) {
                contents_.removeRows(r, 1);
                continue;
            }
            // The unit volume stays: the row's volume is made anew for its count.
            contents_.editRow(r + 1, [&](ItemRow &values) {
                values.count = count;
                try {
                    WriteRowVolume(values, values.unitVolume.text());
                } catch (const Error &) {
                }
            });
        }
        refreshTotals();
        const int row = std::clamp(first + 1, 1, rowCount());
        RunAction(boxes_, [&] { moveCurrent(cursor_.col(), row); });
        outcome.taken = true;
        outcome.row = row;
        outcome.pieces = -removal.pieces;
        outcome.message = label.front().toUpper() + label.mid(1);
        return outcome;
    });
}

int WorkTable::rowOfLog(qsizetype position) const
{
    const TallyJournal &journal = contents_.journal();
    if (position < 0 || position >= journal.count())
        return 0;
    return contents_.lotRows().find(KeyOf(journal.at(position))) + 1;
}
