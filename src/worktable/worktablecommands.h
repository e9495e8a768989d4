#pragma once
// Internal to the work table's sources: the frame of a command (one step of the history, the
// listeners told once) and the edit of one row.

#include <type_traits>

#include "itemmodels.h"
#include "worktable.h"

// One command of the user's: what `body` changes becomes one step of the history, named by the
// label, and the listeners are told once, at its end, that the rows changed, however it ends —
// after the body returned or raised, never from a destructor. A command run by another is part of
// that one.
template <class Body> decltype(auto) WorkTable::runCommand(QString label, Body &&body)
{
    const bool outer = beginCommand(std::move(label));
    const quint64 before = generation_;
    bool ended = false;
    const auto end = [&] {
        ended = true;
        endCommand(outer, before);
    };
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            body();
            end();
        } else {
            auto result = body();
            end();
            return result;
        }
    } catch (...) {
        if (!ended)
            end();
        throw;
    }
}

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
