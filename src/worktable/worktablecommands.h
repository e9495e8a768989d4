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
    /// `label` says what the command does, for the undo history (a command run by another
    /// takes the other's).
    Command(WorkTable &table, QString label)
        : table_(table), outer_(!table.recording_), before_(table.generation_)
    {
        if (!outer_)
            return;
        table_.recording_.emplace();
        table_.recording_->generationBefore = table_.generation_;
        table_.recording_->col = table_.currentCol_;
        table_.recording_->label = std::move(label);
        table_.recording_->startingRowBefore = table_.startingRow_;
    }
    ~Command()
    {
        if (!outer_)
            return;
        table_.fitLogsToRows(*table_.recording_);
        HistoryStep step = std::move(*table_.recording_);
        table_.recording_.reset();
        const bool stepped = !step.changes.empty();
        if (stepped) {
            step.generationAfter = table_.generation_;
            step.startingRowAfter = table_.startingRow_;
            table_.history_.add(std::move(step));
        }
        if (table_.generation_ != before_) {
            table_.tellCanDeleteRow();
            emit table_.changed();
        }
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
    const ItemRow before = rows_.at(row - 1);
    ItemRow values = before;
    const auto account = [&] {
        if (values == before)
            return;
        rows_.replace(row - 1, values);
        touch();
        record(RowEdit{row, before, values});
    };
    try {
        edit(values);
    } catch (...) {
        account();
        throw;
    }
    account();
}
