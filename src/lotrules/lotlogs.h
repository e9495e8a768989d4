#pragma once
// The bookkeeping of a lot's logs against its rows, as plain functions of values: which logs go
// when a key's pieces go, which keys lost pieces in a step, what taking logs out of the lot does
// to its rows and how that is said, the keys a log takes from its row when a lot is opened, and
// whether a measured log lies in its row's class. The work table only calls them; the rows and
// the logs share one key (RowKey).
//
// Positions are those of the logs, numbered from 0, oldest first; the journal shows them from 1.

#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/itemrow.h"
#include "common/tallylog.h"
#include "lots/lotfile.h"
#include "tallyjournal.h"

/// Of equal rows (one key), the row a log is counted into, and the one that gives up pieces
/// first when logs are taken out of the lot: the first of them, as the grid is read from the
/// top. Every key of the rows → that row (from 0).
QHash<RowKey, int> RowsTakingLogs(const QList<ItemRow> &rows);

/// The row a log makes where no row has its key: its species, length, diameter and category,
/// no pieces yet.
ItemRow RowOfLog(const TallyLog &log);

/// The logs of a key that give `pieces` of its pieces, the newest first: whole logs, and the
/// last of them may give only a part of its pieces, keeping the rest.
struct LogsGiven {
    QList<qsizetype> whole; ///< ascending
    qsizetype partial = -1; ///< a log that keeps some of its pieces, or -1
    qint32 partialKeeps = 0;
};
LogsGiven NewestLogsGiving(const TallyJournal &journal, const RowKey &key, qint64 pieces);

/// The pieces the rows of the key hold.
qint64 PiecesOfKey(const QList<ItemRow> &rows, const RowKey &key);

/// What taking the logs at the positions (ascending, each once) out of the lot does to its rows:
/// each key gives up its logs' pieces from the row that takes its logs (RowsTakingLogs) on down.
struct LogRemoval {
    /// A row (from 0) and its new count, from the last row up, so that a row removed leaves
    /// the places of those still to change.
    QList<std::pair<int, int>> counts;
    qint64 pieces = 0;        ///< the pieces the logs held
    bool leavesNoRow = false; ///< every row would go: refused
};
LogRemoval PlanLogRemoval(const QList<ItemRow> &rows, const TallyJournal &journal,
                          const QList<qsizetype> &positions);

/// The words of a removal, named by the journal's numbers: "убрана запись № 51: Ель 6.0,
/// 12.0 → 12" (with its pieces when more than one), "убрано записей: 3 (№ 12, 15, 51), 5 шт.".
QString LogRemovalLabel(const TallyJournal &journal, const QList<qsizetype> &positions,
                        qint64 pieces);

/// Gives every log the length and diameter its row's key was given (a row's key as read → its
/// length and diameter as the tables write them); logs of other keys stay.
void FollowRowKeys(QList<TallyLog> &logs,
                   const QHash<RowKey, std::pair<RowText, RowText>> &keysOfRows);

/// Whether a log's measured diameter lies in its row's class: for round timber the class of the
/// measure, for whips the nearest diameter of the species' list (when the list is known).
bool LogInItsClass(const TallyLog &log, bool whips, const std::optional<QStringList> &diameters);

/// Adds logs to the lot: each to the row that takes its key's logs (a new row after the last
/// when there is none), its pieces to the row's count. The rows' volumes are left for the recount.
/// An Error when a row would exceed the largest count or the lot the largest number of logs.
void AddLogsToLot(Lot &lot, const QList<TallyLog> &logs);
