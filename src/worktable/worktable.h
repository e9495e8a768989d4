#pragma once
// The lot being entered, without a widget: the one face the main window talks to, with commands
// and signals. It holds the material, the current cell and the category it looks up by, the rows
// as values with their sums and key index (LotRows), the undo history (UndoHistory) and the
// models the views show; the lot's rules it works by live below it, in lotrules/: the
// material's lists (MaterialLists), the tally's line and rule (ReadTallyLine, PlaceLog), the logs
// (TallyJournal) and their bookkeeping against the rows (lotlogs.h), the recount of an opened lot
// (RecountLot). The recovery writer takes the lot from it.
//
// Every command may end with an Error (a table that cannot be read, a volume that is not a
// number) or an ActionAborted after its own message: what was done before stays, as in the
// window's other actions. Messages about the tables go to the boxes the table is given.
//
// Rows are numbered from 1, as the grid shows them; columns are those of itemcolumns.h.

#include <cstdint>
#include <functional>
#include <optional>

#include <QObject>
#include <QStringList>

#include "common/material.h"
#include "entrycursor.h"
#include "history.h"
#include "lotcontents.h"
#include "lotrules/lotrecount.h"
#include "lotrules/materiallists.h"
#include "lots/lotfile.h"
#include "tables/loaders.h"
#include "tables/tablefolder.h"
#include "tables/textlist.h"
#include "tables/totals.h"
#include "undorecorder.h"

class QAbstractItemModel;
class TallyLogsModel;

class WorkTable : public QObject {
    Q_OBJECT
  public:
    WorkTable(TableFolder folder, MessageBoxes &boxes, QObject *parent = nullptr);
    ~WorkTable() override;

    // ---- The lists ----
    /// The lists of the material and of the current row (species, lengths, diameters, counts,
    /// the volume table it is looked up in, the table folder); what the material offers a log
    /// of each species, whatever row is current.
    const MaterialLists &lists() const { return cursor_.lists(); }
    MaterialLists &lists() { return cursor_.lists(); }
    /// Reads the species list and fills the counts 1 to 100; the counts stay empty when the
    /// species list cannot be read.
    void loadSpecies();

    // ---- The lot and where the entry stands ----
    /// The lot on the table: its rows and cells, logs, details, material, totals, the count of
    /// its changes and the models the views show it through.
    const LotContents &contents() const { return contents_; }
    /// The current cell and the category the current row is looked up by.
    const EntryCursor &cursor() const { return cursor_; }

    // ---- Commands ----
    /// Starts a table of the material: one row filled from the first items of its lists, its
    /// volume, the totals. The tables of the material are checked and their faults told first.
    /// When its tables fail half-way the rows stay as far as they got.
    void startMaterial(Material material);
    /// The user makes the cell current: for whips the lists follow the row's species and the
    /// category follows the row. Raises when the lists cannot be read; the cell then stays.
    void selectCell(int col, int row);
    /// Writes item `index` of the current column's list into the current cell and looks the row
    /// up again. For whips a species resets the row to the species' first items, and a diameter
    /// with categories goes back to category 1 with its first length.
    void pick(int index);
    /// Appends a copy of the last row (with its category); before a material it does nothing.
    void insertRow();
    /// Deletes the current row, unless it is the only one; the row below takes its place and is
    /// selected anew.
    void deleteRow();
    /// Down from the current cell: on the last row a copy of it is appended first.
    void arrowDown();
    /// Puts a lot on the table in place of the rows: the material set as its command sets it
    /// (without asking), the rows and categories restored, every volume recomputed from the
    /// tables beside the program. A lot whose species or material table the tables do not have
    /// is refused before anything changes.
    LotRecount setLot(Lot lot);
    /// Writes a count into the current row, one beyond the list as well (up to MaxLotCount), and
    /// looks the row up again.
    void setCount(int count);
    /// Writes a text into a cell as it stands, with no look-up: the totals follow.
    void setCellText(int col, int row, const QString &text);
    /// Gives the lot other details: a change of the lot and one step of the history.
    void setDetails(const LotDetails &details);

    // ---- Tally ----
    /// What a tally entry did: taken or refused, said in words for the user, and the row it
    /// changed (0 when none).
    struct TallyOutcome {
        bool taken = false;
        QString message;
        int row = 0;
        /// The species and length (positions) the entry chose, which the panel then shows;
        /// -1 when it chose none.
        int species = -1, length = -1;
        /// The pieces the lot gained (taken away: below 0; a choice of species or length: 0).
        qint64 pieces = 0;
    };
    /// The lengths the tally offers for the species (0-based): the material's lengths; for whips
    /// the species' own; for a species with categories its categories, shown as the lengths of
    /// the current row's diameter (or of the species' first diameter), the position being the
    /// category. Raises an Error when a table cannot be read.
    QStringList tallyLengths(int speciesIndex);
    /// Adds (or takes away) logs of the species and the length at those positions, the entry's
    /// diameter put in its class; a species named by its first letters before the entry ("е24")
    /// or a length after a slash ("/6", "/6 24") is chosen first, and a line of nothing else
    /// counts nothing: the row of that species, length, class (and category) gets
    /// its count changed, or is added after the last row; a row brought to zero is removed. One
    /// step of the history; the row changed becomes current. Raises an Error when a table
    /// cannot be read.
    TallyOutcome tally(int speciesIndex, int lengthIndex, const QString &entry);
    /// Takes the logs at the positions (0: the oldest) out of the lot: the pieces of their rows go
    /// down by theirs, a row brought to zero is removed. One step of the history. Refused when
    /// no row would be left.
    TallyOutcome removeLogs(QList<qsizetype> positions);
    /// Adds logs measured elsewhere, placed already (their species, length and diameter are the
    /// tables' texts), in one step of undo named by the label: each to the row of its key, new
    /// rows after the last; the row of the last log becomes current. Returns the rows added. An
    /// Error, with nothing changed, when a row or the lot would exceed its bounds.
    int importLogs(const QList<TallyLog> &logs, const QString &label);
    /// The row the log at the position was counted into (1-based), or 0.
    int rowOfLog(qsizetype position) const;
    /// What tells the time of a log: the seconds since 1970 (UTC); the clock by default.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    /// Rows equal in species, length, diameter and category become one with the sum of their
    /// counts (while that fits a row), in the order of their first row; one step of the
    /// history. Returns how many rows went.
    int mergeEqualRows();

    // ---- Undo ----
    /// Every command that changed the lot is a step of the history, a new table and an opened
    /// lot included (the first table of the session is where the history begins): what can be
    /// undone or redone, their labels, the marks.
    const UndoHistory &history() const { return recorder_.history(); }
    /// Takes the last step back: the rows, their volumes and categories, the totals and the
    /// count of changes are as they were before it; the current cell goes to the row it changed.
    /// Returns what the step did, in words ("Сосна 4.0 × 30, 1 шт."); empty when there was none.
    QString undo();
    /// Makes the step taken back again; returns what it did.
    QString redo();
    /// Takes back every step done since the mark; nothing is left to redo of them.
    void undoTo(quint64 mark);
    /// Makes the steps done since the mark one step (the picks of one typing in the list).
    void joinStepsSince(quint64 mark);

  signals:
    /// The rows, their categories or the details of the lot changed (once per command).
    void changed();
    /// The totals were recomputed.
    void totalsChanged();
    /// The table moved the current cell itself (a new table, a deleted row, an opened lot).
    void currentCellMoved(int col, int row);
    /// A material was started anew over the rows: the lot is a new one, in no file yet.
    void newLotStarted();
    /// What can be undone or redone changed.
    void historyChanged();
    /// Whether a row may be deleted changed. A new table does not tell it: the delete command
    /// stays as it was, and does nothing on the one row.
    void canDeleteRowChanged(bool can);
    /// The undo history put another whole lot on the table (before or after a new table or an
    /// opened lot); its material may have changed.
    void lotReplacedByHistory();

  private:
    class Replacement;

    // What the commands read of the lot, the cursor and the lists.
    bool hasTable() const { return contents_.hasTable(); }
    std::optional<Material> material() const { return contents_.material(); }
    int rowCount() const { return contents_.rowCount(); }
    const QList<ItemRow> &rows() const { return contents_.rows(); }
    QString cell(int col, int row) const { return contents_.cell(col, row); }
    bool canDeleteRow() const { return contents_.canDeleteRow(); }
    Lot lot() const { return contents_.lot(); }
    bool holdsOnlyTheStartingRow() const { return contents_.holdsOnlyTheStartingRow(); }
    const TableFolder &folder() const { return cursor_.lists().folder(); }
    const TextList &species() const { return cursor_.lists().species(); }
    const TextList &lengths() const { return cursor_.lists().lengths(); }
    const TextList *listOf(int col) const { return cursor_.lists().listOf(col); }
    const QString &tablePath() const { return cursor_.lists().tablePath(); }
    bool whips() const { return cursor_.lists().whips(); }
    bool hasCategoryTable() const { return cursor_.lists().hasCategoryTable(); }
    int speciesIndexOf(const QString &name) const { return cursor_.lists().speciesIndexOf(name); }

    template <class Body> decltype(auto) runCommand(QString label, Body &&body);
    // The frame of a command: begun, it records a step (false when another command runs it);
    // ended, the step joins the history and the listeners are told.
    bool beginCommand(QString label);
    void endCommand(bool outer, quint64 generationBefore);

    void fillRowFromFirstItems(int row);
    void startTable();
    void initWhipsTable();
    // Runs the selection of the cell and makes it current, telling the views.
    void moveCurrent(int col, int row);
    // The current cell leaves rows (from 0) that go, so that the views never move it themselves.
    void leaveRows(int at, int count);
    void lookUpRow(int row);
    void refreshTotals();
    void resizeRows(int count);
    // Puts the rows (and the logs, when given) of a whole lot on the table, the row at
    // `current` (from 1, kept in the rows) made current in the current column.
    void putRows(QList<ItemRow> rows, std::optional<QList<TallyLog>> logs, int current);
    // Counts the log (taken away: its pieces below 0) into the row of its key, as one step.
    void countLogs(const TallyLog &log, TallyOutcome &outcome);
    // The undo history's changes, made forward or taken back; each returns the row to show, or 0.
    int apply(const TableChange &change, bool forward);
    void applyState(const TableState &state);
    // Undoes (or redoes) the last step.
    QString stepThroughHistory(bool forward);
    void finishHistoryMove(int col, int row);
    // Tells the listeners when whether a row may be deleted has changed.
    void tellCanDeleteRow();

    MessageBoxes &boxes_;
    UndoRecorder recorder_;
    LotContents contents_;
    EntryCursor cursor_;
    bool canDeleteRowTold_ = false;
    bool materialStarting_ = false; // a new table leaves the delete command as it was

    std::function<qint64()> clock_;
};
