#pragma once
// The rows of a lot written and read as the grid shows them, so that tests say a lot in its texts.

#include <QList>
#include <QStringList>

#include "common/itemrow.h"
#include "common/tallylog.h"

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

/// A log of the tally: counted into the row of the species, length, diameter and category, its
/// diameter as measured in hundredths of a centimetre; at the moment given (seconds since 1970).
inline TallyLog LogOf(const QString &species, const QString &length, const QString &diameter,
                      int hundredths, int pieces = 1, int category = 0, qint64 time = 0)
{
    TallyLog log;
    log.species = RowText(species);
    log.length = RowText(length);
    log.diameter = RowText(diameter);
    log.category = static_cast<quint8>(category);
    log.hundredths = hundredths;
    log.pieces = pieces;
    log.time = time;
    return log;
}
