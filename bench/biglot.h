#pragma once
// What the window benchmarks share: a lot of many rows on the work table, as entered by hand.

#include <QRandomGenerator>

#include "worktable/worktable.h"

/// Puts `rows` copies of the table's first row on it, in the first four species, each with the
/// first row's category.
inline void RepeatFirstRow(WorkTable &table, int rows)
{
    Lot lot = table.contents().lot();
    const ItemRow first = lot.rows.value(0);
    lot.rows.clear();
    for (int r = 0; r < rows; ++r) {
        ItemRow row = first;
        row.species = RowText(table.lists().species().at(r % 4));
        lot.rows.append(row);
    }
    table.setLot(lot);
}

/// Puts `rows` rows on the table, each of the first four species and of a length, a diameter
/// (of the table's lists) and a count from 1 to 100 chosen at random, as a lot measured by hand.
inline void PutRandomLot(WorkTable &table, int rows)
{
    Lot lot = table.contents().lot();
    const ItemRow first = lot.rows.value(0);
    lot.rows.clear();
    QRandomGenerator random(rows);
    for (int r = 0; r < rows; ++r) {
        ItemRow row = first;
        row.species = RowText(table.lists().species().at(random.bounded(4)));
        row.length =
            RowText(table.lists().lengths().at(random.bounded(table.lists().lengths().count())));
        row.diameter = RowText(
            table.lists().diameters().at(random.bounded(table.lists().diameters().count())));
        row.count = 1 + random.bounded(100);
        lot.rows.append(row);
    }
    table.setLot(lot);
}
