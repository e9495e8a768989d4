/*
 * Keeps undo and redo steps in two stacks, the newest at the back of each. A step leaves one
 * through takeLast and reaches the other through moved, while a new step empties the redo side.
 * Numbers ascend along the undo stack, so a mark is found by binary search.
 */
#include "undohistory.h"

#include <algorithm>
#include <iterator>

void UndoHistory::add(HistoryStep step)
{
    step.id = nextId_++;
    undo_.push_back(std::move(step));
    if (undo_.size() > Length)
        undo_.pop_front();
    // An older step redone after this one would also break the ascending numbers firstStepSince
    // relies on.
    redo_.clear();
}

HistoryStep UndoHistory::takeLast(bool forward)
{
    std::deque<HistoryStep> &from = forward ? redo_ : undo_;
    HistoryStep step = std::move(from.back());
    from.pop_back();
    return step;
}

void UndoHistory::moved(HistoryStep step, bool forward)
{
    (forward ? undo_ : redo_).push_back(std::move(step));
}

std::size_t UndoHistory::firstStepSince(quint64 mark) const
{
    // The steps are in the order of their numbers.
    return static_cast<std::size_t>(
        std::lower_bound(undo_.begin(), undo_.end(), mark,
                         [](const HistoryStep &step, quint64 id) { return step.id < id; }) -
        undo_.begin());
}

void UndoHistory::joinStepsSince(quint64 mark)
{
    const std::size_t first = firstStepSince(mark);
    // With steps 5, 6 and 7, mark 7 gives first = 2 and returns; mark 6 joins the last two.
    if (first + 1 >= undo_.size())
        return;
    const auto from = undo_.begin() + static_cast<std::ptrdiff_t>(first);
    // The first step's number and before-state are kept, so the same mark still finds the joined
    // step.
    HistoryStep joined = std::move(*from);
    for (auto step = std::next(from); step != undo_.end(); ++step) {
        for (TableChange &change : step->changes)
            joined.changes.push_back(std::move(change));
        joined.generationAfter = step->generationAfter;
        joined.startingRowAfter = step->startingRowAfter;
        // The joined step is what its last step did (the item a typing ended on).
        joined.label = step->label;
    }
    undo_.erase(from, undo_.end());
    undo_.push_back(std::move(joined));
}
