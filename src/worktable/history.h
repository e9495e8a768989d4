#pragma once
// What the undo history of the work table holds: a step for every command that changed the lot,
// made of the changes it made, each of which can be taken back and made again. A pick is a row
// whose values changed; a row added or deleted is that row; the details of the lot edited are the
// details before and after; logs of the tally added or taken away are those logs and their
// places; a new table or a lot opened is the whole lot before and after, which
// costs nothing to keep, the lists being shared.

#include <optional>
#include <variant>
#include <vector>

#include <QList>
#include <QString>

#include "common/itemrow.h"
#include "common/material.h"
#include "common/tallylog.h"
#include "lots/lotdetails.h"

/// The whole lot on the table.
struct TableState {
    QList<ItemRow> rows;
    std::optional<Material> material;
    bool tableExists = false;
    LotDetails details;
    QList<TallyLog> logs;
};

struct RowEdit {
    int row; ///< 1-based
    ItemRow before, after;
};
struct RowsInserted {
    int at; ///< 0-based: the first row inserted
    QList<ItemRow> rows;
};
struct RowsRemoved {
    int at; ///< 0-based: the first row removed
    QList<ItemRow> rows;
};
/// Logs of the tally put at their places (ascending, counted in the list after).
struct LogsAdded {
    QList<qsizetype> positions;
    QList<TallyLog> logs;
};
/// Logs of the tally taken from their places (ascending, counted in the list before).
struct LogsRemoved {
    QList<qsizetype> positions;
    QList<TallyLog> logs;
};
struct DetailsChanged {
    LotDetails before, after;
};
struct TableReplaced {
    TableState before, after;
};

using TableChange = std::variant<RowEdit, RowsInserted, RowsRemoved, LogsAdded, LogsRemoved,
                                 DetailsChanged, TableReplaced>;

struct HistoryStep {
    /// Steps are numbered in the order they were made, and keep their number when taken back
    /// and made again, so that a mark stays right when the oldest steps are dropped.
    quint64 id = 0;
    std::vector<TableChange> changes;
    quint64 generationBefore = 0;
    quint64 generationAfter = 0;
    int col = 0; ///< the current column when the command began
    /// What the step did, in words for the user: "Сосна 4.0 × 30, 1 шт.", "удаление строки 3".
    QString label;
    /// Whether the table held only the row it was started with, before and after the step.
    bool startingRowBefore = false, startingRowAfter = false;
};
