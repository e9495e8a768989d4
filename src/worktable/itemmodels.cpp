#include "itemmodels.h"

#include "common/itemcolumns.h"

namespace {

bool shownText(int role)
{
    return role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
}

} // namespace

int ItemRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ItemRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ItemColumnCount;
}

QVariant ItemRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !shownText(role))
        return {};
    return rows_.value(index.row()).value(index.column());
}

QVariant ItemRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && shownText(role))
        return ItemColumnHeadings.value(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags ItemRowsModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ItemRowsModel::rowsChanged(int first, int last)
{
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, ItemColumnCount - 1), {Qt::DisplayRole});
}

int TotalLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(totals_.lines.size());
}

int TotalLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TotalLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !shownText(role) || index.row() >= totals_.lines.size())
        return {};
    const SpeciesTotalLine &line = totals_.lines[index.row()];
    return index.column() == 0 ? line.species : line.volume;
}

QVariant TotalLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && shownText(role))
        return TotalsHeadings.value(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags TotalLinesModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TotalLinesModel::linesChanged()
{
    if (!totals_.lines.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 1), {Qt::DisplayRole});
}
