#pragma once
// The lot on the work table as a document: its rows (with their sums and key index), the logs
// of its tally, its details, its material, whether a table exists, and the count of its
// changes; the models the views show it through follow every change. Its primitives change the
// lot and record themselves into the step of the command that runs (the undo recorder's), so
// that no caller has to "change, then record"; a whole lot put on the table is recorded by the
// replacement its command holds. Where the entry stands (the current cell) is not the
// document's: before rows go, it tells whoever keeps the cell.
//
// Rows are numbered from 0 here but for editRow, which takes the grid's row (from 1).

#include <functional>
#include <optional>

#include <QList>
#include <QStringList>

#include "common/itemrow.h"
#include "common/material.h"
#include "common/tallylog.h"
#include "history.h"
#include "lotrows.h"
#include "lotrules/tallyjournal.h"
#include "lots/lotdetails.h"
#include "lots/lotfile.h"
#include "tables/totals.h"
#include "undorecorder.h"

class QAbstractItemModel;
class QObject;
class ItemRowsModel;
class TotalLinesModel;
class TallyLogsModel;

class LotContents {
  public:
    LotContents(UndoRecorder &recorder, QObject *modelsParent);

    // ---- What the lot holds ----
    /// A material has been chosen: there are rows.
    bool hasTable() const { return exists_; }
    /// The material of the lot, once one is chosen.
    std::optional<Material> material() const { return material_; }
    /// The rows with their sums and key index.
    const LotRows &lotRows() const { return rows_; }
    /// Every row. The list is shared: keeping a copy costs nothing until the table changes.
    const QList<ItemRow> &rows() const { return rows_.rows(); }
    int rowCount() const { return rows_.count(); }
    /// The text of a cell as the grid shows it (rows from 1); empty outside the rows.
    QString cell(int col, int row) const;
    /// The category chosen in the row (from 1; whips of a species with a category table), or
    /// 0. Two categories of a diameter may share a length, so the row's length alone does not
    /// tell.
    int category(int row) const { return rows_.value(row - 1).category; }
    /// A row may be deleted: there is a table and more than one row in it.
    bool canDeleteRow() const { return exists_ && rowCount() > 1; }
    const TallyJournal &journal() const { return journal_; }
    /// The logs the tally counted, oldest first. A row holds at least as many pieces as its
    /// logs: the rest were counted by hand.
    const QList<TallyLog> &logs() const { return journal_.logs(); }
    /// The details of the lot that head its report; a new table starts without any.
    const LotDetails &details() const { return details_; }
    const LotTotals &totals() const { return totals_; }
    QString grandTotalLine() const { return GrandTotalLine(totals_.grandTotal); }
    /// Counts every change of the rows and their categories; never gives a number twice.
    quint64 generation() const { return generation_; }
    /// The one row is the one the table was started with.
    bool startingRow() const { return startingRow_; }
    /// The table holds only the row it was started with: no row added, no diameter or count
    /// chosen, typed or counted into it since (a species or a length chosen keeps it so: the
    /// tally takes them from the current row). The first log counted takes its place.
    bool holdsOnlyTheStartingRow() const { return exists_ && rowCount() == 1 && startingRow_; }
    /// The lot as a lot file holds it (shares the rows and the logs).
    Lot lot() const;
    /// The whole lot, as a replacement records it.
    TableState state() const;

    QAbstractItemModel *itemModel() const;
    QAbstractItemModel *totalsModel() const;
    TallyLogsModel *journalModel() const { return journalModel_; }

    /// Told before rows go (from 0), so that the current cell can leave them first.
    std::function<void(int at, int count)> beforeRowsGo;

    // ---- The primitives: each changes the lot and records itself in the open step ----
    void insertRows(int at, const QList<ItemRow> &rows);
    void removeRows(int at, int count);
    /// The row goes; to the views the rows below move up and the last row goes.
    void removeRowMovingUp(int at);
    /// Changes the row (from 1) through `edit`, keeping the sums and the views up to date even
    /// when the edit raises half-way.
    template <class Edit> void editRow(int row, Edit &&edit);
    void changeDetails(const LotDetails &details);
    void insertLog(qsizetype at, const TallyLog &log);
    /// The positions ascending, each once.
    void removeLogs(QList<qsizetype> positions);
    /// Takes away the newest logs of the key, `pieces` of them at most (a log of several pieces
    /// gives up a part of them).
    void takeNewestLogs(const RowKey &key, qint64 pieces);
    /// After a command the logs of every row it reduced or changed by the pick list still fit
    /// its pieces: the newest of those that no longer fit go.
    void fitLogsToRows(const HistoryStep &step);

    // ---- A whole lot, recorded as one by the replacement its command holds ----
    void replaceRows(QList<ItemRow> rows, const QStringList &species);
    void replaceLogs(QList<TallyLog> logs);
    void setMaterial(std::optional<Material> material) { material_ = material; }
    void setExists(bool exists) { exists_ = exists; }
    void setDetails(const LotDetails &details) { details_ = details; }
    void setStartingRow(bool starting) { startingRow_ = starting; }
    /// The species list whose order the totals follow changed.
    void setSpecies(const QStringList &species) { rows_.setSpecies(species); }

    /// The totals of the rows as they are now; the views follow.
    void refreshTotals();

    // ---- The history's moves ----
    /// Makes a change of a step (all but a replacement) again, or takes it back; returns the
    /// row to show (from 1), or 0.
    int apply(const TableChange &change, bool forward);
    /// The lot as a replacement recorded it, but for its material, whose lists the caller loads.
    void restore(const TableState &state, const QStringList &species);
    /// The count of changes the step taken back or made again left the lot with.
    void setGeneration(quint64 generation) { generation_ = generation; }

  private:
    void touch() { generation_ = ++lastGeneration_; }

    UndoRecorder &recorder_;
    LotRows rows_;
    TallyJournal journal_;
    LotDetails details_;
    std::optional<Material> material_;
    bool exists_ = false;
    bool startingRow_ = false;
    quint64 generation_ = 0;
    quint64 lastGeneration_ = 0; // the highest count given out: a new change never reuses one
    LotTotals totals_;

    ItemRowsModel *itemModel_;
    TotalLinesModel *totalsModel_;
    TallyLogsModel *journalModel_;
};

template <class Edit> void LotContents::editRow(int row, Edit &&edit)
{
    const ItemRow before = rows_.at(row - 1);
    ItemRow values = before;
    const auto account = [&] {
        if (values == before)
            return;
        rows_.replace(row - 1, values);
        touch();
        recorder_.record(RowEdit{row, before, values});
    };
    try {
        edit(values);
    } catch (...) {
        account();
        throw;
    }
    account();
}
