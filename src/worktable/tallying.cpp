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

namespace {

QString keyOf(const QStringList &row, int category)
{
    return row.value(SpeciesCol) + QLatin1Char('\t') + row.value(LengthCol) + QLatin1Char('\t') +
           row.value(DiameterCol) + QLatin1Char('\t') + QString::number(category);
}

// The count of a row; 0 for a text that is no count.
int countOf(const QStringList &row)
{
    bool ok = false;
    const int count = row.value(CountCol).trimmed().toInt(&ok);
    return ok ? count : 0;
}

// "10.8", "130": the diameter as typed, without trailing zeros.
QString measuredText(int hundredths)
{
    return QString::number(hundredths / 100.0, 'g', 6);
}

} // namespace

QString WorkTable::tallyKey(int row) const
{
    return keyOf(rows_.value(row - 1), categories_.value(row - 1));
}

int WorkTable::tallyRow(const QString &key)
{
    if (tallyIndexGeneration_ != generation_) {
        tallyIndex_.clear();
        tallyIndex_.reserve(rows_.size());
        // From the last row up, so that the first row of a key is the one kept.
        for (int r = rowCount(); r >= 1; --r)
            tallyIndex_.insert(tallyKey(r), r);
        tallyIndexGeneration_ = generation_;
    }
    return tallyIndex_.value(key, 0);
}

QStringList WorkTable::tallyLengths(int speciesIndex)
{
    if (!whips_)
        return lengths_.items;
    const int n = speciesIndex + 1;
    TextList lengths;
    if (!HasCategoryTable(n)) {
        const QString table = folder_.volumeTablePath(n, boxes_);
        if (!table.isEmpty())
            LoadLengthList(table, lengths, notices_);
        return lengths.items;
    }
    const QString table = folder_.categoryTablePath(n, boxes_);
    if (table.isEmpty())
        return {};
    TextList diameters;
    LoadDiameterList(table, diameters, notices_);
    const bool sameSpecies = speciesIndexOf(cell(SpeciesCol, currentRow_)) == speciesIndex;
    const QString diameter = sameSpecies && diameters.items.contains(cell(DiameterCol, currentRow_))
                                 ? cell(DiameterCol, currentRow_)
                                 : diameters.at(0);
    LoadCategoryRow(table, diameter, lengths, notices_);
    return lengths.items;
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
    if (speciesIndex < 0 || speciesIndex >= species_.count())
        return refuse(QStringLiteral("Выберите породу"));
    const QString species = species_.at(speciesIndex);

    // The diameters of the species (of the material but for whips) and the class of the entry.
    TextList diameters;
    QString categoryTable;
    const int n = speciesIndex + 1;
    const bool categories = whips_ && HasCategoryTable(n);
    if (whips_) {
        const QString listTable =
            categories ? folder_.categoryTablePath(n, boxes_) : folder_.volumeTablePath(n, boxes_);
        if (listTable.isEmpty())
            return refuse(QStringLiteral("Нет таблиц породы «%1»").arg(species));
        LoadDiameterList(listTable, diameters, notices_);
        if (categories)
            categoryTable = listTable;
    } else {
        diameters = diameters_;
    }
    const int index =
        whips_ ? NearestDiameterIndex(diameters.items, entry->hundredths)
               : DiameterClassIndex(diameters.items, RoundwoodDiameterClass(entry->hundredths));
    if (index < 0)
        return refuse(QStringLiteral("Диаметра %1 см нет в таблице (%2–%3 см)")
                          .arg(measuredText(entry->hundredths), diameters.items.value(0).trimmed(),
                               diameters.items.value(diameters.count() - 1).trimmed()));
    const QString diameter = diameters.at(index);

    // The length, and for a species with categories the category it stands for.
    QString length;
    int category = 0;
    if (categories) {
        TextList lengths;
        LoadCategoryRow(categoryTable, diameter, lengths, notices_);
        length = lengths.at(lengthIndex);
        category = lengthIndex + 1;
        if (lengthIndex < 0 || length.isEmpty() || length == QStringLiteral("нет"))
            return refuse(QStringLiteral("Для диаметра %1 нет %2-го разряда высот")
                              .arg(diameter.trimmed())
                              .arg(category));
    } else {
        const QStringList lengths = whips_ ? tallyLengths(speciesIndex) : lengths_.items;
        length = lengths.value(lengthIndex);
        if (length.isEmpty())
            return refuse(QStringLiteral("Выберите длину"));
    }

    QStringList texts(ItemColumnCount);
    texts[SpeciesCol] = species;
    texts[LengthCol] = length;
    texts[DiameterCol] = diameter;
    const QString key = keyOf(texts, category);
    const QString said = QStringLiteral("%1 %2 × %3").arg(species, length, diameter.trimmed());
    // The row a new table starts with is no log: the first log counted takes its place.
    const bool replacesStartingRow = entry->pieces > 0 && holdsOnlyTheStartingRow();
    int row = replacesStartingRow ? 1 : tallyRow(key);
    const int before = row > 0 && !replacesStartingRow ? countOf(rows_[row - 1]) : 0;
    const long long after = static_cast<long long>(before) + entry->pieces;
    if (row == 0 && entry->pieces < 0)
        return refuse(QStringLiteral("Строки %1 нет: убавлять нечего").arg(said));
    if (after > MaxLotCount)
        return refuse(QStringLiteral("В строке не больше %1 шт.").arg(MaxLotCount));
    if (after <= 0 && rowCount() == 1)
        return refuse(QStringLiteral("Единственную строку партии не убрать"));

    Command command(*this);
    bool indexKept = true;
    if (row == 0) {
        const int at = rowCount();
        texts[CountCol] = FormatInteger(after, 6);
        insertRowsAt(at, {texts});
        touch();
        record(RowsInserted{at, {texts}});
        insertCategoriesAt(at, {category});
        record(CategoriesInserted{at, {category}});
        row = at + 1;
        tallyIndex_.insert(key, row);
    } else if (replacesStartingRow) {
        texts[CountCol] = FormatInteger(after, 6);
        editRow(row, [&](QStringList &cells) { cells = texts; });
        if (categories_.isEmpty())
            categories_.append(0);
        record(CategoryEdit{0, categories_[0], category});
        categories_[0] = category;
        indexKept = false;
    } else if (after > 0) {
        editRow(row, [&](QStringList &cells) { cells[CountCol] = FormatInteger(after, 6); });
    } else {
        const QList<QStringList> removed{rows_[row - 1]};
        removeRowsAt(row - 1, 1);
        touch();
        record(RowsRemoved{row - 1, removed});
        if (row - 1 < categories_.size()) {
            record(CategoriesRemoved{row - 1, {categories_[row - 1]}});
            categories_.removeAt(row - 1);
        }
        indexKept = false; // the rows below moved up
        refreshTotals();
        moveCurrent(currentCol_, std::min(row, rowCount()));
        outcome.taken = true;
        outcome.message = QStringLiteral("%1 → 0 шт., строка убрана").arg(said);
        return outcome;
    }
    moveCurrent(currentCol_, row);
    lookUpRow(row);
    refreshTotals();
    if (indexKept)
        tallyIndexGeneration_ = generation_;
    outcome.taken = true;
    outcome.row = row;
    outcome.message = QStringLiteral("%1 → %2 шт.").arg(said).arg(after);
    return outcome;
}

int WorkTable::mergeEqualRows()
{
    if (!tableExists_)
        return 0;
    QList<QStringList> rows;
    QList<int> categories;
    QHash<QString, int> first; // key → position in the merged rows
    rows.reserve(rows_.size());
    categories.reserve(rows_.size());
    for (int r = 1; r <= rowCount(); ++r) {
        const QStringList &row = rows_[r - 1];
        const int category = categories_.value(r - 1);
        const QString key = keyOf(row, category);
        const auto found = first.constFind(key);
        if (found != first.cend()) {
            QStringList &into = rows[*found];
            const long long sum = static_cast<long long>(countOf(into)) + countOf(row);
            if (countOf(row) > 0 && countOf(into) > 0 && sum <= MaxLotCount) {
                into[CountCol] = FormatInteger(sum, 6);
                try {
                    WriteRowVolume(into, into[UnitVolumeCol]);
                } catch (const Error &) {
                    // A unit volume that is no number stays as it is, as the look-up leaves it.
                }
                continue;
            }
        }
        first.insert(key, static_cast<int>(rows.size()));
        rows.append(row);
        categories.append(category);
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
    itemModel_->beginResetModel();
    rows_ = std::move(rows);
    sums_.reset(species_.items);
    for (const QStringList &row : std::as_const(rows_))
        sums_.add(row);
    itemModel_->endResetModel();
    categories_ = std::move(categories);
    touch();
    refreshTotals();
    moveCurrent(col, std::clamp(current, 1, rowCount()));
    return merged;
}
