/*
 * Gathers, without repeats, the old key of each row in a step that shrank, took another key or was
 * removed, passing over keys that have no logged pieces.
 */
#include "lostpieces.h"

#include <variant>

QList<RowKey> KeysThatLostPieces(const std::vector<TableChange> &changes,
                                 const TallyJournal &journal)
{
    QList<RowKey> keys;
    const auto lost = [&](const ItemRow &row) {
        const RowKey key = KeyOf(row);
        if (journal.piecesOf(key) > 0 && !keys.contains(key))
            keys.append(key);
    };
    for (const TableChange &change : changes) {
        if (const auto *edit = std::get_if<RowEdit>(&change)) {
            // Only the old key can lose pieces: under one key, 5 to 3 counts and 3 to 5 does not.
            if (KeyOf(edit->before) != KeyOf(edit->after) || edit->after.count < edit->before.count)
                lost(edit->before);
        } else if (const auto *removed = std::get_if<RowsRemoved>(&change)) {
            for (const ItemRow &row : removed->rows)
                lost(row);
        }
    }
    return keys;
}
