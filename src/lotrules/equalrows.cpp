/*
 * Folds rows with equal keys into the first of them, using a hash from key to position in the
 * result.
 */
#include "equalrows.h"

#include <QHash>

#include "common/errors.h"
#include "common/tallylog.h"
#include "tables/lookup.h"

QList<ItemRow> MergedEqualRows(const QList<ItemRow> &rows)
{
    QList<ItemRow> merged;
    QHash<RowKey, int> first; // key → position in the merged rows
    merged.reserve(rows.size());
    for (const ItemRow &row : rows) {
        const RowKey key = KeyOf(row);
        const auto found = first.constFind(key);
        if (found != first.cend()) {
            ItemRow &into = merged[*found];
            // Summed in a wider type, so that two large counts cannot overflow before the limit is
            // checked.
            const long long sum = static_cast<long long>(into.count) + row.count;
            if (row.count > 0 && into.count > 0 && sum <= MaxLotCount) {
                ItemRow summed = into;
                summed.count = static_cast<int>(sum);
                try {
                    WriteRowVolume(summed, into.unitVolume.text());
                } catch (const Error &) {
                }
                into = summed;
                continue;
            }
        }
        // Also reached when an equal row could not be merged: the key then points to this newer
        // row, which takes the next equal ones.
        first.insert(key, static_cast<int>(merged.size()));
        merged.append(row);
    }
    return merged;
}
