#include "entrycursor.h"

#include "common/itemcolumns.h"

EntryCursor::EntryCursor(TableFolder folder, MessageBoxes &boxes, const LotContents &lot)
    : lot_(lot), lists_(std::move(folder), boxes)
{
}

QString EntryCursor::cell(int col) const
{
    if (row_ < 1 || row_ > lot_.lotRows().count())
        return QString();
    return ItemRowText(lot_.lotRows().at(row_ - 1), col);
}

std::optional<int> EntryCursor::lookupCategory() const
{
    if (lists_.whips() && lists_.hasCategoryTable())
        return categoryNumber_;
    return std::nullopt;
}

bool EntryCursor::loadWhipsSpecies(int n, const std::optional<QString> &diameter)
{
    if (lists_.loadWhipsSpecies(n, diameter))
        return true;
    // No category can be chosen while the species' tables are missing.
    categoryNumber_ = 0;
    return false;
}

void EntryCursor::select(int col, int row)
{
    const ItemRow values = lot_.lotRows().value(row - 1);
    const auto text = [&](int column) {
        return row >= 1 && row <= lot_.lotRows().count() ? ItemRowText(values, column) : QString();
    };
    // A row whose species' tables are missing stays reachable with empty lists, so that it can
    // be changed or deleted.
    if (lists_.whips() &&
        loadWhipsSpecies(lists_.speciesIndexOf(text(SpeciesCol)) + 1, text(DiameterCol)) &&
        lists_.hasCategoryTable()) {
        // The category number follows the row: the one chosen in the row while its length is
        // still the row's; else the position of the row's length among the lengths of its
        // diameter's categories. Two categories may share a length, so the one already chosen
        // stays while its length is the row's.
        const TextList &lengths = lists_.lengths();
        const QString length = text(LengthCol);
        const int chosen = values.category;
        if (chosen > 0 && lengths.at(chosen - 1) == length) {
            categoryNumber_ = static_cast<uint8_t>(chosen);
        } else if (lengths.at(categoryNumber_ - 1) != length) {
            const qsizetype k = lengths.items.indexOf(length);
            if (k >= 0)
                categoryNumber_ = static_cast<uint8_t>(k + 1);
        }
    }
    place(col, row);
}

QStringList EntryCursor::tallyLengths(int speciesIndex)
{
    return lists_.tallyLengths(speciesIndex, cell(SpeciesCol), cell(DiameterCol));
}

std::optional<LogTables> EntryCursor::logTables(int speciesIndex)
{
    return lists_.logTables(speciesIndex, cell(SpeciesCol), cell(DiameterCol));
}
