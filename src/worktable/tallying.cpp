// The tally of the work table: logs entered one by one (or a few at a time) by species, length
// and measured diameter, each counted into the row of its class; and equal rows merged.

#include "worktable.h"

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "itemmodels.h"
#include "tables/lookup.h"
#include "tallyentry.h"
#include "worktablecommands.h"

QStringList WorkTable::tallyLengths(int speciesIndex)
{
    return lists_.tallyLengths(speciesIndex, cell(SpeciesCol, currentRow_),
                               cell(DiameterCol, currentRow_));
}

WorkTable::TallyOutcome WorkTable::tally(int speciesIndex, int lengthIndex, const QString &text)
{
    TallyOutcome outcome;
    const auto refuse = [&](const QString &why) {
        outcome.message = why;
        return outcome;
    };
    if (!tableExists_ || !material_)
        return refuse(QStringLiteral("Сначала выберите материал"));
    const std::optional<TallyEntry> entry = ParseTallyEntry(text);
    if (!entry)
        return refuse(QStringLiteral("Не понято «%1»: введите диаметр в сантиметрах, например "
                                     "24, 24*5 или -24")
                          .arg(text.trimmed()));
    if (speciesIndex < 0 || speciesIndex >= this->species().count())
        return refuse(QStringLiteral("Выберите породу"));
    const QString species = this->species().at(speciesIndex);

    // What the species offers a log: the material's diameters and lengths, or for whips the
    // species' own.
    const std::optional<LogTables> tables = lists_.logTables(
        speciesIndex, cell(SpeciesCol, currentRow_), cell(DiameterCol, currentRow_));
    if (!tables)
        return refuse(QStringLiteral("Нет таблиц породы «%1»").arg(species));
    const LogPlace place = PlaceLog(*entry, lengthIndex, *tables);
    if (!place.placed())
        return refuse(place.refusal);
    const QString &diameter = place.diameter;
    const QString &length = place.length;
    const int category = place.category;

    ItemRow values;
    values.species = RowText(species);
    values.length = RowText(length);
    values.diameter = RowText(diameter);
    values.category = static_cast<quint8>(category);
    const QString said = QStringLiteral("%1 %2 × %3").arg(species, length, diameter.trimmed());
    // The row a new table starts with is no log: the first log counted takes its place.
    const bool replacesStartingRow = entry->pieces > 0 && holdsOnlyTheStartingRow();
    int row = replacesStartingRow ? 1 : rows_.find(KeyOf(values)) + 1;
    const int before = row > 0 && !replacesStartingRow ? rows_.at(row - 1).count : 0;
    const long long after = static_cast<long long>(before) + entry->pieces;
    if (row == 0 && entry->pieces < 0)
        return refuse(QStringLiteral("Строки %1 нет: убавлять нечего").arg(said));
    if (after > MaxLotCount)
        return refuse(QStringLiteral("В строке не больше %1 шт.").arg(MaxLotCount));
    if (after <= 0 && rowCount() == 1)
        return refuse(QStringLiteral("Единственную строку партии не убрать"));

    Command command(*this);
    values.count = static_cast<int>(after);
    if (row == 0) {
        const int at = rowCount();
        insertRowsAt(at, {values});
        touch();
        record(RowsInserted{at, {values}});
        row = at + 1;
    } else if (replacesStartingRow) {
        editRow(row, [&](ItemRow &cells) { cells = values; });
    } else if (after > 0) {
        editRow(row, [&](ItemRow &cells) { cells.count = values.count; });
    } else {
        const QList<ItemRow> removed{rows_.at(row - 1)};
        removeRowsAt(row - 1, 1);
        touch();
        record(RowsRemoved{row - 1, removed});
        refreshTotals();
        moveCurrent(currentCol_, std::min(row, rowCount()));
        outcome.taken = true;
        outcome.message = QStringLiteral("%1 → 0 шт., строка убрана").arg(said);
        return outcome;
    }
    moveCurrent(currentCol_, row);
    lookUpRow(row);
    refreshTotals();
    outcome.taken = true;
    outcome.row = row;
    outcome.message = QStringLiteral("%1 → %2 шт.").arg(said).arg(after);
    return outcome;
}

int WorkTable::mergeEqualRows()
{
    if (!tableExists_)
        return 0;
    QList<ItemRow> rows;
    QHash<RowKey, int> first; // key → position in the merged rows
    rows.reserve(rowCount());
    for (const ItemRow &row : this->rows()) {
        const RowKey key = KeyOf(row);
        const auto found = first.constFind(key);
        if (found != first.cend()) {
            ItemRow &into = rows[*found];
            const long long sum = static_cast<long long>(into.count) + row.count;
            if (row.count > 0 && into.count > 0 && sum <= MaxLotCount) {
                // The sum's volume is made from the unit volume, unless the row's volume was
                // given and its unit volume is no number: that stays as it is, as the look-up
                // leaves it.
                ItemRow merged = into;
                merged.count = static_cast<int>(sum);
                try {
                    WriteRowVolume(merged, into.unitVolume.text());
                } catch (const Error &) {
                }
                into = merged;
                continue;
            }
        }
        first.insert(key, static_cast<int>(rows.size()));
        rows.append(row);
    }
    const int merged = rowCount() - static_cast<int>(rows.size());
    if (merged == 0)
        return 0;

    Command command(*this);
    Replacement replacement(*this);
    const int col = currentCol_;
    const int current = currentRow_;
    if (currentRow_ > 0) {
        emit currentCellMoved(currentCol_, 0);
        currentRow_ = 0;
    }
    rows_.reset(std::move(rows), this->species().items);
    touch();
    refreshTotals();
    moveCurrent(col, std::clamp(current, 1, rowCount()));
    return merged;
}
