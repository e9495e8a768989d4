#pragma once
// The rows of a lot written and read as the grid shows them, so that tests say a lot in its texts.

#include <QList>
#include <QStringList>

#include "common/itemrow.h"

/// The six texts of each row.
inline QList<QStringList> Texts(const QList<ItemRow> &rows)
{
    QList<QStringList> texts;
    for (const ItemRow &row : rows)
        texts.append(ItemRowTexts(row));
    return texts;
}

/// Rows from their six texts, with the categories given (0 for those not given).
inline QList<ItemRow> Rows(const QList<QStringList> &texts, const QList<int> &categories = {})
{
    QList<ItemRow> rows;
    for (qsizetype r = 0; r < texts.size(); ++r)
        rows.append(ItemRowOf(texts[r], categories.value(r)));
    return rows;
}

/// The category of each row.
inline QList<int> Categories(const QList<ItemRow> &rows)
{
    QList<int> categories;
    for (const ItemRow &row : rows)
        categories.append(row.category);
    return categories;
}
