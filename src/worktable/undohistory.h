#pragma once
// The steps that can be taken back and those taken back that can be made again, with a limit on
// how many are kept. Marks are step numbers, so they hold when the oldest steps are dropped.

#include <cstddef>
#include <deque>

#include "history.h"

class UndoHistory {
  public:
    /// Steps kept at the most.
    static constexpr std::size_t Length = 10000;

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    int undoCount() const { return static_cast<int>(undo_.size()); }
    /// What an undo would take back ("удаление строки 3"); empty when nothing.
    QString undoLabel() const { return nextLabel(false); }
    /// What a redo would make again; empty when nothing.
    QString redoLabel() const { return nextLabel(true); }
    /// What the step an undo (or, `forward`, a redo) would take back or make again did; empty
    /// when there is none.
    QString nextLabel(bool forward) const
    {
        const auto &steps = forward ? redo_ : undo_;
        return steps.empty() ? QString() : steps.back().label;
    }

    /// A new step: it gets its number, the oldest step goes beyond the limit, and nothing is
    /// left to redo.
    void add(HistoryStep step);
    /// Takes the last step to undo (or, `forward`, to redo) out of the history; the history must
    /// have one. Once taken back (or made again) it is handed back by `moved`.
    HistoryStep takeLast(bool forward);
    /// The step taken by takeLast(forward), after it was taken back or made again.
    void moved(HistoryStep step, bool forward);
    /// Forgets the last step that could be made again.
    void dropLastRedo() { redo_.pop_back(); }

    /// The number the next step will have: the steps done from now on are those after it.
    quint64 mark() const { return nextId_; }
    /// Whether any step done since the mark can still be undone.
    bool hasStepsSince(quint64 mark) const { return firstStepSince(mark) < undo_.size(); }
    /// Makes the steps done since the mark one step, their changes in the order they were made.
    void joinStepsSince(quint64 mark);

  private:
    // The position in the undo list of the first step done since the mark; its size if none.
    std::size_t firstStepSince(quint64 mark) const;

    std::deque<HistoryStep> undo_;
    std::deque<HistoryStep> redo_;
    quint64 nextId_ = 1;
};
