/*
 * Gathers the changes made between begin and end into one step, and replays finished steps either
 * way through a callback. The caller gets back the generation, starting-row flag and cell to
 * restore, since none of them is applied here.
 */
#include "undorecorder.h"

bool UndoRecorder::begin(QString label, int col, quint64 generation, bool startingRow)
{
    if (step_)
        return false;
    step_.emplace();
    step_->generationBefore = generation;
    step_->col = col;
    step_->label = std::move(label);
    step_->startingRowBefore = startingRow;
    return true;
}

void UndoRecorder::record(TableChange change)
{
    if (step_ && !replacing_)
        step_->changes.push_back(std::move(change));
}

bool UndoRecorder::end(quint64 generation, bool startingRow)
{
    HistoryStep step = std::move(*step_);
    // Closed before the check for changes, so a command that changed nothing still lets the next
    // one begin.
    step_.reset();
    if (step.changes.empty())
        return false;
    step.generationAfter = generation;
    step.startingRowAfter = startingRow;
    history_.add(std::move(step));
    return true;
}

std::optional<UndoRecorder::Moved>
UndoRecorder::step(bool forward, const std::function<int(const TableChange &, bool)> &apply)
{
    if (forward ? !history_.canRedo() : !history_.canUndo())
        return std::nullopt;
    HistoryStep step = history_.takeLast(forward);
    Moved moved;
    // Taken back in the reverse order they were made.
    const qsizetype count = static_cast<qsizetype>(step.changes.size());
    // Three changes are undone as 2, 1, 0 and redone as 0, 1, 2. A returned 0 keeps the row found
    // earlier: 4 then 0 leaves 4.
    for (qsizetype i = 0; i < count; ++i)
        if (const int row = apply(step.changes[forward ? i : count - 1 - i], forward); row > 0)
            moved.row = row;
    moved.generation = forward ? step.generationAfter : step.generationBefore;
    moved.startingRow = forward ? step.startingRowAfter : step.startingRowBefore;
    moved.col = step.col;
    moved.label = step.label;
    history_.moved(std::move(step), forward);
    return moved;
}
