#pragma once
// Internal to the work table's sources: the frame of a command (one step of the history, the
// listeners told once) and the recording of a whole lot put on the table.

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
    const quint64 before = contents_.generation();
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
        : table_(table), before_(table.contents_.state()), generation_(table.contents_.generation())
    {
        table_.recorder_.setReplacing(true);
    }
    ~Replacement()
    {
        table_.recorder_.setReplacing(false);
        if (table_.contents_.generation() != generation_ && before_.tableExists)
            table_.recorder_.record(TableReplaced{std::move(before_), table_.contents_.state()});
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

  private:
    WorkTable &table_;
    TableState before_;
    quint64 generation_;
};
