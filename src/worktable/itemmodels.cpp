/*
 * Presents item rows, species totals and tally logs to views as read-only tables of text. The
 * shared base answers for columns, headings and flags, and hands a request for a cell's text to
 * text(), where each table picks the string for the column. Changed rows reach the views through
 * rowsChanged().
 */
#include "itemmodels.h"

#include "common/itemcolumns.h"

namespace {

// A screen reader is given the same text as the screen shows.
bool shownText(int role)
{
    return role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
}

} // namespace

int TextTableModel::columnCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant TextTableModel::data(const QModelIndex &index, int role) const
{
    // The row is checked here because text() reads its list without a check of its own.
    if (!index.isValid() || !shownText(role) || index.row() >= rowCount())
        return {};
    return text(index.row(), index.column());
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && shownText(role))
        return headings_.value(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TextTableModel::rowsChanged(int first, int last)
{
    // An empty range, such as first 3 and last 2, tells the views nothing.
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
}

ItemRowsModel::ItemRowsModel(const QList<ItemRow> &rows, QObject *parent)
    : TextTableModel(ItemColumnHeadings, parent), rows_(rows)
{
}

int ItemRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

TotalLinesModel::TotalLinesModel(const LotTotals &totals, QObject *parent)
    : TextTableModel(TotalsHeadings, parent), totals_(totals)
{
}

int TotalLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(totals_.lines.size());
}

QString TotalLinesModel::text(int row, int col) const
{
    const SpeciesTotalLine &line = totals_.lines[row];
    return col == 0 ? line.species : col == 1 ? line.volume : QString::number(line.pieces);
}

TallyLogsModel::TallyLogsModel(const QList<TallyLog> &logs, QObject *parent)
    : TextTableModel(TallyLogHeadings, parent), logs_(logs)
{
}

int TallyLogsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(logs_.size());
}

QVariant TallyLogsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The number is the log's place in the list, not the view's row: a row showing the log at
    // index 4 is headed 5.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return static_cast<qlonglong>(positionOf(section) + 1);
    return TextTableModel::headerData(section, orientation, role);
}

QString TallyLogsModel::text(int row, int col) const
{
    const TallyLog &log = logs_.at(positionOf(row));
    switch (col) {
    case 0:
        return LogTimeShown(log.time);
    case 1:
        return log.species.text();
    case 2:
        // The category is added only when there is one: length 4.0 with category 2 reads "4.0
        // (разряд 2)", with category 0 just "4.0".
        return log.category > 0 ? QStringLiteral("%1 (разряд %2)")
                                      .arg(log.length.text().trimmed())
                                      .arg(log.category)
                                : log.length.text().trimmed();
    case 3:
        return LogDiameterText(log);
    default:
        return QString::number(log.pieces);
    }
}
