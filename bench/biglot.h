#pragma once
// What the window benchmarks share: a lot of many rows on the work table, as entered by hand.

#include "worktable/worktable.h"

/// Puts `rows` copies of the table's first row on it, in the first four species, each with the
/// first row's category.
inline void RepeatFirstRow(WorkTable &table, int rows)
{
    Lot lot = table.lot();
    const ItemRow first = lot.rows.value(0);
    lot.rows.clear();
    for (int r = 0; r < rows; ++r) {
        ItemRow row = first;
        row.species = RowText(table.species().at(r % 4));
        lot.rows.append(row);
    }
    table.setLot(lot);
}
