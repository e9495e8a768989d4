#pragma once
// Internal to the work table's sources: the frame of a command (one step of the history, the
// listeners told once) and the edit of one row.

#include "itemmodels.h"
#include "worktable.h"

// One command of the user's: what it changes becomes one step of the history, and the listeners
// are told once, at its end, that the rows changed, however the command ends. A command run by
// another is part of that one.
class WorkTable::Command {
  public:
    explicit Command(WorkTable &table)
        : table_(table), outer_(!table.recording_), before_(table.generation_)
    {
        if (!outer_)
            return;
        table_.recording_.emplace();
        table_.recording_->generationBefore = table_.generation_;
        table_.recording_->col = table_.currentCol_;
    }
    ~Command()
    {
        if (!outer_)
            return;
        HistoryStep step = std::move(*table_.recording_);
        table_.recording_.reset();
        const bool stepped = !step.changes.empty();
        if (stepped) {
            step.generationAfter = table_.generation_;
            step.id = table_.nextStepId_++;
            table_.undo_.push_back(std::move(step));
            if (table_.undo_.size() > HistoryLength)
                table_.undo_.pop_front();
            table_.redo_.clear();
        }
        if (table_.generation_ != before_)
            emit table_.changed();
        if (stepped)
            emit table_.historyChanged();
    }
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

  private:
    WorkTable &table_;
    bool outer_;
    quint64 before_;
};

// A command that puts a whole lot on the table (a new table, an opened lot) is recorded as the
// lot before and after it, not change by change. The first table of the session has nothing
// before it to go back to.
class WorkTable::Replacement {
  public:
    explicit Replacement(WorkTable &table)
        : table_(table), before_(table.state()), generation_(table.generation_)
    {
        table_.replacing_ = true;
    }
    ~Replacement()
    {
        table_.replacing_ = false;
        if (table_.generation_ != generation_ && before_.tableExists)
            table_.record(TableReplaced{std::move(before_), table_.state()});
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

  private:
    WorkTable &table_;
    TableState before_;
    quint64 generation_;
};

template <class Edit> void WorkTable::editRow(int row, Edit &&edit)
{
    QStringList &texts = rows_[row - 1];
    const QStringList before = texts;
    const auto account = [&] {
        if (texts == before)
            return;
        sums_.remove(before);
        sums_.add(texts);
        touch();
        record(RowEdit{row, before, texts});
        itemModel_->rowsChanged(row - 1, row - 1);
    };
    try {
        edit(texts);
    } catch (...) {
        account();
        throw;
    }
    account();
}
