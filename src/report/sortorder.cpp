/*
 * Works out in memory the row order that a sort by the office would give. DistinctTexts collects
 * the texts of a key column, the office sorts that short list twice, RanksFromTwoSorts turns the
 * two results into whole-number ranks, and SortedRowOrder then compares numbers alone. The ranks
 * must cover the texts of their column, since a text without one counts as rank 0.
 */
#include "sortorder.h"

#include <algorithm>
#include <numeric>

#include <QSet>

namespace {

// One key cell as the office's sort sees it: numbers first, then texts, then empty cells (an
// empty text among them: the office writes nothing for it).
struct KeyCell {
    enum Class { Number, Text, Empty };
    Class kind = Empty;
    double number = 0; // the number, or the text's rank
};

KeyCell keyCell(const CellValue &cell, const TextRanks &ranks)
{
    switch (cell.kind) {
    case CellValue::Number:
        return {KeyCell::Number, cell.number};
    case CellValue::Text:
        if (!cell.text.isEmpty())
            return {KeyCell::Text, static_cast<double>(ranks.value(cell.text))};
        break;
    case CellValue::Empty:
        break;
    }
    return {};
}

} // namespace

QStringList DistinctTexts(const QList<QList<CellValue>> &rows, int column)
{
    QStringList texts;
    QSet<QString> seen;
    for (const QList<CellValue> &row : rows) {
        const CellValue cell = row.value(column - 1);
        // The set tells upper from lower case, so "Ель" and "ель" are both listed; whether they
        // are equal is left to the ranks.
        if (cell.kind == CellValue::Text && !cell.text.isEmpty() && !seen.contains(cell.text)) {
            seen.insert(cell.text);
            texts.append(cell.text);
        }
    }
    return texts;
}

TextRanks RanksFromTwoSorts(const QStringList &texts, const QList<int> &asListed,
                            const QList<int> &listedBackwards)
{
    // The inverse of listedBackwards: for each text, its place in the second sort. Both lists must
    // hold valid indices into texts, each once.
    QList<int> placeBackwards(texts.size(), 0);
    for (qsizetype p = 0; p < listedBackwards.size(); ++p)
        placeBackwards[listedBackwards[p]] = static_cast<int>(p);
    TextRanks ranks;
    int rank = 0;
    for (qsizetype p = 0; p < asListed.size(); ++p) {
        // For texts Ель, ель, Бук the sorts give 2, 0, 1 and 2, 1, 0. Бук gets rank 0; Ель comes
        // after it in both, so rank 1; ель stands before Ель in the second sort, so it keeps rank
        // 1.
        if (p > 0 && placeBackwards[asListed[p]] > placeBackwards[asListed[p - 1]])
            ++rank;
        ranks.insert(texts[asListed[p]], rank);
    }
    return ranks;
}

QList<int> SortedRowOrder(const QList<QList<CellValue>> &rows, const QList<SortKey> &keys,
                          const QList<TextRanks> &ranks)
{
    const qsizetype keyCount = keys.size();
    // One flat array, keyCount cells a row, so that cell k of row x is at x * keyCount + k and the
    // texts are looked up once instead of at every comparison.
    QList<KeyCell> cells;
    cells.reserve(rows.size() * keyCount);
    for (const QList<CellValue> &row : rows)
        for (qsizetype k = 0; k < keyCount; ++k)
            cells.append(keyCell(row.value(keys[k].column - 1), ranks.value(k)));

    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (qsizetype k = 0; k < keyCount; ++k) {
            const KeyCell &a = cells[x * keyCount + k];
            const KeyCell &b = cells[y * keyCount + k];
            // Empty cells go last whichever the direction.
            if (a.kind == KeyCell::Empty || b.kind == KeyCell::Empty) {
                if (a.kind != b.kind)
                    return b.kind == KeyCell::Empty;
                continue;
            }
            // The order of the classes is Number, then Text; a descending key negates this too, so
            // texts then come before numbers.
            int result = a.kind != b.kind ? (a.kind < b.kind ? -1 : 1)
                                          : (a.number < b.number ? -1 : a.number > b.number);
            if (!keys[k].ascending)
                result = -result;
            if (result != 0)
                return result < 0;
        }
        return false;
    });
    return order;
}
