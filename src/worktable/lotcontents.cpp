/*
 * Keeps a lot's rows, logs and details in step with the models that show them and with the undo
 * recorder. A primitive changes the rows, the journal or the details, gives the lot a new change
 * count and records what undo needs. The history replays those records through apply, while
 * replacing or restoring a whole lot records nothing here. Totals do not follow by themselves:
 * they stay as they were until refreshTotals is called.
 */
#include "lotcontents.h"

#include <type_traits>
#include <variant>

#include "itemmodels.h"
#include "lostpieces.h"
#include "lotrules/lotlogs.h"

// The models are handed lists that live inside rows_, totals_ and journal_ and keep references to
// them, not copies. Those members are therefore declared before the models, and this object must
// outlive any reading through them.
LotContents::LotContents(UndoRecorder &recorder, QObject *modelsParent)
    : recorder_(recorder), itemModel_(new ItemRowsModel(rows_.rows(), modelsParent)),
      totalsModel_(new TotalLinesModel(totals_, modelsParent)),
      journalModel_(new TallyLogsModel(journal_.logs(), modelsParent))
{
    // LotRows calls its model without a null check when rows change, so this comes before any
    // change.
    rows_.attach(itemModel_);
    journal_.attach(journalModel_);
}

QAbstractItemModel *LotContents::itemModel() const
{
    return itemModel_;
}

QAbstractItemModel *LotContents::totalsModel() const
{
    return totalsModel_;
}

QString LotContents::cell(int col, int row) const
{
    if (row < 1 || row > rowCount())
        return QString();
    return ItemRowText(rows_.at(row - 1), col);
}

Lot LotContents::lot() const
{
    Lot lot;
    // A lot with no material chosen goes out as roundwood; state() keeps the empty choice instead.
    lot.material = material_.value_or(Material::Roundwood);
    lot.rows = rows_.rows();
    lot.details = details_;
    lot.logs = journal_.logs();
    return lot;
}

TableState LotContents::state() const
{
    return {rows_.rows(), material_, exists_, details_, journal_.logs()};
}

// ---- The primitives ----

void LotContents::insertRows(int at, const QList<ItemRow> &rows)
{
    rows_.insert(at, rows);
    touch();
    recorder_.record(RowsInserted{at, rows});
}

void LotContents::removeRows(int at, int count)
{
    if (beforeRowsGo)
        beforeRowsGo(at, count);
    // Copied while the rows are still there, since undo puts them back from the record.
    QList<ItemRow> removed = rows_.rows().mid(at, count);
    rows_.remove(at, count);
    touch();
    recorder_.record(RowsRemoved{at, std::move(removed)});
}

// Does not call beforeRowsGo, unlike removeRows. The record is an ordinary RowsRemoved, so making
// the step again goes through removeRows and does call it.
void LotContents::removeRowMovingUp(int at)
{
    const ItemRow removed = rows_.at(at);
    rows_.removeMovingUp(at);
    touch();
    recorder_.record(RowsRemoved{at, {removed}});
}

void LotContents::changeDetails(const LotDetails &details)
{
    // Recorded first, while details_ still holds the old values.
    recorder_.record(DetailsChanged{details_, details});
    details_ = details;
    touch();
}

void LotContents::insertLog(qsizetype at, const TallyLog &log)
{
    journal_.insert({at}, {log});
    touch();
    recorder_.record(LogsAdded{{at}, {log}});
}

void LotContents::removeLogs(QList<qsizetype> positions)
{
    if (positions.isEmpty())
        return;
    QList<TallyLog> logs;
    logs.reserve(positions.size());
    // The logs are read before any goes, while the positions still point at them.
    for (qsizetype position : std::as_const(positions))
        logs.append(journal_.at(position));
    journal_.remove(positions);
    touch();
    recorder_.record(LogsRemoved{std::move(positions), std::move(logs)});
}

// With an older log of 3 pieces and a newer one of 2, taking 3 removes the newer whole and leaves
// the older with 2.
void LotContents::takeNewestLogs(const RowKey &key, qint64 pieces)
{
    const LogsGiven given = NewestLogsGiving(journal_, key, pieces);
    if (given.partial >= 0) {
        // The whole ones are newer: their positions stay as the partial one is put back.
        TallyLog rest = journal_.at(given.partial);
        rest.pieces = given.partialKeeps;
        // The history has no record for an edited log, so a reduced one is a removal and an
        // addition at the same position.
        removeLogs({given.partial});
        insertLog(given.partial, rest);
    }
    removeLogs(given.whole);
}

void LotContents::fitLogsToRows(const HistoryStep &step)
{
    if (journal_.count() == 0)
        return;
    // The keys are collected before any log goes, so records made in the loop cannot disturb the
    // walk over the step. If a key has 5 logged pieces and its rows now hold 3, the newest 2 go.
    for (const RowKey &key : KeysThatLostPieces(step.changes, journal_))
        takeNewestLogs(key, journal_.piecesOf(key) - PiecesOfKey(rows_.rows(), key));
}

// ---- A whole lot ----

void LotContents::replaceRows(QList<ItemRow> rows, const QStringList &species)
{
    rows_.reset(std::move(rows), species);
    touch();
}

void LotContents::replaceLogs(QList<TallyLog> logs)
{
    journal_.reset(std::move(logs));
    touch();
}

void LotContents::refreshTotals()
{
    LotTotals fresh = rows_.totals();
    // With an unchanged number of lines the views only reread the texts; otherwise the assignment
    // must lie between the begin and end of a model reset.
    const bool sameLines = fresh.lines.size() == totals_.lines.size();
    if (!sameLines)
        totalsModel_->beginResetModel();
    totals_ = std::move(fresh);
    if (sameLines)
        totalsModel_->rowsChanged(0, static_cast<int>(totals_.lines.size()) - 1);
    else
        totalsModel_->endResetModel();
}

// ---- The history's moves ----

int LotContents::apply(const TableChange &change, bool forward)
{
    // Inserting and removing rows goes through the primitives, so the change count rises and
    // beforeRowsGo runs; edits, logs and details are set directly. The caller gives the lot the
    // step's own count with setGeneration.
    return std::visit(
        [&](const auto &c) -> int {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, RowEdit>) {
                rows_.replace(c.row - 1, forward ? c.after : c.before);
                return c.row;
            } else if constexpr (std::is_same_v<C, RowsInserted>) {
                if (forward)
                    insertRows(c.at, c.rows);
                else
                    removeRows(c.at, static_cast<int>(c.rows.size()));
                // Rows put in at 3 show grid row 4, the first of them; taking them out shows row
                // 3, just above the gap. At 0 that leaves 0, no row.
                return forward ? c.at + 1 : c.at;
            } else if constexpr (std::is_same_v<C, RowsRemoved>) {
                if (forward)
                    removeRows(c.at, static_cast<int>(c.rows.size()));
                else
                    insertRows(c.at, c.rows);
                return forward ? c.at : c.at + 1;
            } else if constexpr (std::is_same_v<C, LogsAdded>) {
                if (forward)
                    journal_.insert(c.positions, c.logs);
                else
                    journal_.remove(c.positions);
                return 0;
            } else if constexpr (std::is_same_v<C, LogsRemoved>) {
                if (forward)
                    journal_.remove(c.positions);
                else
                    journal_.insert(c.positions, c.logs);
                return 0;
            } else if constexpr (std::is_same_v<C, DetailsChanged>) {
                details_ = forward ? c.after : c.before;
                return 0;
            } else {
                // A whole lot replaced is the caller's to restore: the current cell and the
                // lists follow it.
                static_assert(std::is_same_v<C, TableReplaced>);
                return 0;
            }
        },
        change);
}

void LotContents::restore(const TableState &state, const QStringList &species)
{
    // Leaves the change count, the starting-row mark and the totals as they were; the sums behind
    // the totals are rebuilt here.
    rows_.reset(state.rows, species);
    journal_.reset(state.logs);
    details_ = state.details;
    exists_ = state.tableExists;
}
