#pragma once
// The history's side of the work table's commands. A command begun opens a step; the lot's
// primitives record their changes into it; the command ended puts the step into the history when
// it changed anything. A whole lot put on the table is recorded as the lot before and after it
// (a replacement), not change by change. Undo and redo take the last step out of the history,
// have its changes applied in the order that takes them back or makes them again, and put it on
// the other side.

#include <functional>
#include <optional>

#include <QString>

#include "history.h"
#include "undohistory.h"

class UndoRecorder {
  public:
    /// Begins the step of a command; false, with nothing begun, while a command runs already
    /// (the inner command is part of the outer one).
    bool begin(QString label, int col, quint64 generation, bool startingRow);
    /// Whether a command's step is open.
    bool recording() const { return step_.has_value(); }
    /// The open step.
    const HistoryStep &step() const { return *step_; }
    /// Records a change into the open step; nothing when none is open or a replacement is.
    void record(TableChange change);
    /// Ends the open step: it joins the history when it holds changes (returns true).
    bool end(quint64 generation, bool startingRow);

    /// While a whole lot is replaced its changes are not recorded one by one.
    void setReplacing(bool replacing) { replacing_ = replacing; }

    /// What a step taken back or made again did, and where the lot stands after it.
    struct Moved {
        QString label;
        int col = 0;
        int row = 0; ///< the last row a change of the step showed, or 0
        quint64 generation = 0;
        bool startingRow = false;
    };
    /// Takes the last step back (or, `forward`, makes the last step taken back again): each of
    /// its changes is applied (in the reverse order to take it back), `apply` returning the row
    /// it changed (0: none). Nothing when there is no such step.
    std::optional<Moved> step(bool forward,
                              const std::function<int(const TableChange &, bool)> &apply);

    const UndoHistory &history() const { return history_; }
    /// Makes the steps done since the mark one step (the picks of one typing in the list).
    void joinStepsSince(quint64 mark) { history_.joinStepsSince(mark); }
    /// Forgets the last step that could be made again.
    void dropLastRedo() { history_.dropLastRedo(); }

  private:
    UndoHistory history_;
    std::optional<HistoryStep> step_; // the step of the command running now
    bool replacing_ = false;          // a whole-lot change records itself as one
};
