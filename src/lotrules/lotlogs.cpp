/*
 * Keeps a lot's rows and its journal of tallied logs in step, the two being tied by RowKey alone.
 * AddLogsToLot puts new entries into the rows; NewestLogsGiving picks the entries that make up a
 * number of pieces; PlanLogRemoval works out the row counts left once entries are removed. The
 * planning functions change nothing themselves and return what is to be done.
 */
#include "lotlogs.h"

#include <algorithm>

#include "common/errors.h"
#include "common/numtext.h"
#include "tallyentry.h"

QHash<RowKey, int> RowsTakingLogs(const QList<ItemRow> &rows)
{
    QHash<RowKey, int> taking;
    taking.reserve(rows.size());
    // From the last row up, so that the first row of a key is the one kept.
    for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r)
        taking.insert(KeyOf(rows[r]), r);
    return taking;
}

// The count starts at zero because AddLogsToLot then adds the log's pieces as it does for an
// existing row.
ItemRow RowOfLog(const TallyLog &log)
{
    ItemRow row;
    row.species = log.species;
    row.length = log.length;
    row.diameter = log.diameter;
    row.category = log.category;
    row.count = 0;
    return row;
}

// To give 5 pieces from entries found in the order 3, 4: the first goes whole, 2 are still wanted,
// so the second is partial and keeps 4 − 2 = 2. If the journal runs out, fewer pieces are given
// than asked.
LogsGiven NewestLogsGiving(const TallyJournal &journal, const RowKey &key, qint64 pieces)
{
    LogsGiven given;
    qsizetype at = -1;
    while (pieces > 0 && (at = journal.newest(key, at)) >= 0) {
        const TallyLog &log = journal.at(at);
        if (log.pieces > pieces) {
            // A part of the entry's logs: the entry stays with the rest.
            given.partial = at;
            given.partialKeeps = log.pieces - static_cast<qint32>(pieces);
            break;
        }
        pieces -= log.pieces;
        given.whole.prepend(at);
    }
    return given;
}

qint64 PiecesOfKey(const QList<ItemRow> &rows, const RowKey &key)
{
    qint64 pieces = 0;
    for (const ItemRow &row : rows)
        if (KeyOf(row) == key)
            pieces += row.count;
    return pieces;
}

// Positions must be distinct, as a repeated one would be counted twice. With rows of 3 and 5
// pieces of one key and 4 to take, the first row falls to 0 and the second to 4.
LogRemoval PlanLogRemoval(const QList<ItemRow> &rows, const TallyJournal &journal,
                          const QList<qsizetype> &positions)
{
    LogRemoval removal;
    QHash<RowKey, qint64> taking;
    for (qsizetype position : positions) {
        taking[KeyOf(journal.at(position))] += journal.at(position).pieces;
        removal.pieces += journal.at(position).pieces;
    }
    // The rows that take a key's logs come first among its rows: the first rows give first.
    int emptied = 0;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto found = taking.find(KeyOf(rows[r]));
        if (found == taking.end() || *found == 0)
            continue;
        const qint64 taken = std::min<qint64>(*found, rows[r].count);
        *found -= taken;
        // Prepended, so the counts run from the last row to the first and deleting emptied rows in
        // that order does not shift the positions still to come.
        removal.counts.prepend({r, static_cast<int>(rows[r].count - taken)});
        emptied += removal.counts.front().second == 0;
    }
    // Rows the removal does not touch are not counted as emptied, so one of them is enough to make
    // this false.
    removal.leavesNoRow = emptied == rows.size();
    return removal;
}

QString LogRemovalLabel(const TallyJournal &journal, const QList<qsizetype> &positions,
                        qint64 pieces)
{
    if (positions.size() == 1) {
        const TallyLog &log = journal.at(positions.front());
        QString label =
            QStringLiteral("убрана запись № %1: %2 %3, %4")
                .arg(positions.front() + 1)
                .arg(log.species.text(), log.length.text().trimmed(), LogDiameterText(log));
        if (log.pieces > 1)
            label += QStringLiteral(", %1 шт.").arg(log.pieces);
        return label;
    }
    // At most ten numbers are listed, then an ellipsis, to keep the label short; the total still
    // counts every entry.
    constexpr qsizetype Named = 10;
    QStringList numbers;
    for (qsizetype i = 0; i < std::min(positions.size(), Named); ++i)
        numbers.append(QString::number(positions[i] + 1));
    if (positions.size() > Named)
        numbers.append(QStringLiteral("…"));
    return QStringLiteral("убрано записей: %1 (№ %2), %3 шт.")
        .arg(positions.size())
        .arg(numbers.join(QStringLiteral(", ")))
        .arg(pieces);
}

// Each log is looked up once by its old key, so two rows that swap keys do not carry a log there
// and back. Species and category stay as they were.
void FollowRowKeys(QList<TallyLog> &logs,
                   const QHash<RowKey, std::pair<RowText, RowText>> &keysOfRows)
{
    for (TallyLog &log : logs) {
        if (const auto keys = keysOfRows.constFind(KeyOf(log)); keys != keysOfRows.cend()) {
            log.length = keys->first;
            log.diameter = keys->second;
        }
    }
}

// For whips the class is the nearest of the given diameters, compared by value and not by
// spelling; with no list given there is nothing to check against, and the log passes. Otherwise a
// row diameter that is not a whole number matches no log.
bool LogInItsClass(const TallyLog &log, bool whips, const std::optional<QStringList> &diameters)
{
    const QString text = log.diameter.text();
    if (!whips) {
        // A lot keeps many logs: the class is compared as a number, with no text made.
        bool whole = false;
        const int diameter = QStringView(text).trimmed().toInt(&whole);
        return whole && RoundwoodDiameterClass(log.hundredths) == diameter;
    }
    if (!diameters)
        return true;
    const int nearest = NearestDiameterIndex(*diameters, log.hundredths);
    return nearest >= 0 && DecimalValue((*diameters)[nearest]) == DecimalValue(text.trimmed());
}

void AddLogsToLot(Lot &lot, const QList<TallyLog> &logs)
{
    if (lot.logs.size() + logs.size() > MaxTallyLogs)
        throw Error(QStringLiteral("В партии не больше %1 записей пересчёта").arg(MaxTallyLogs));
    // Built once and extended as rows are added, so several logs of a new key share the one row
    // made for the first of them.
    QHash<RowKey, int> rowOf = RowsTakingLogs(lot.rows);
    for (const TallyLog &log : logs) {
        const RowKey key = KeyOf(log);
        auto found = rowOf.constFind(key);
        if (found == rowOf.cend()) {
            lot.rows.append(RowOfLog(log));
            found = rowOf.insert(key, static_cast<int>(lot.rows.size()) - 1);
        }
        ItemRow &row = lot.rows[*found];
        // Widened before adding, so the sum cannot overflow ahead of the comparison.
        if (static_cast<qint64>(row.count) + log.pieces > MaxLotCount)
            throw Error(QStringLiteral("В строке %1 %2 × %3 было бы больше %4 шт.")
                            .arg(row.species.text(), row.length.text(), row.diameter.text())
                            .arg(MaxLotCount));
        row.count += log.pieces;
    }
    lot.logs.append(logs);
}
