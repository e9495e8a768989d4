/*
 * Shows a table model in grid coordinates, where row 0 is the header and model row r is grid row r
 * + 1. A user's move reaches GridSelection, which asks allowCurrentChange; that runs onSelectCell
 * through RunAction, and a false result leaves the current cell alone. setRow and setCol call the
 * hook directly, so its exception reaches their caller, and then use placeCurrent, whose byCode_
 * flag keeps the selection model from asking again. The mouse handlers raise frozen_ to hold the
 * current cell still while Qt handles a drag or a Shift-click.
 */
#include "stringgrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include "widgets/userboxes.h"

// Routes every change of the current cell that Qt makes on a user's action through the grid.
class GridSelection : public QItemSelectionModel {
  public:
    GridSelection(QAbstractItemModel *model, StringGrid *grid)
        : QItemSelectionModel(model, grid), grid_(grid)
    {
    }
    void setCurrentIndex(const QModelIndex &index,
                         QItemSelectionModel::SelectionFlags command) override
    {
        // The current index itself passes without a question; mousePressEvent has already run the
        // hook for a click on it, so the hook runs once.
        if (index != currentIndex() && !grid_->allowCurrentChange(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

  private:
    StringGrid *grid_;
};

StringGrid::StringGrid(QAbstractItemModel *texts, QWidget *parent) : QTableView(parent)
{
    setModel(texts);
    // Must follow setModel, which installs a default selection model of its own and would replace
    // this one.
    setSelectionModel(new GridSelection(texts, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab moves on to the next control
}

int StringGrid::colCount() const
{
    return model()->columnCount();
}

int StringGrid::rowCount() const
{
    // Five data rows give 6, so the last usable row number is rowCount() - 1.
    return model()->rowCount() + 1;
}

QString StringGrid::cell(int col, int row) const
{
    if (row == 0)
        return model()->headerData(col, Qt::Horizontal).toString();
    return model()->index(row - 1, col).data().toString();
}

int StringGrid::row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int StringGrid::col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void StringGrid::placeCurrent(int col, int row)
{
    // Leaving early also keeps a range extended from this cell, which ClearAndSelect would
    // collapse.
    if (currentIndex().isValid() && col == this->col() && row == this->row())
        return;
    byCode_ = true;
    selectionModel()->setCurrentIndex(model()->index(row - 1, col),
                                      QItemSelectionModel::ClearAndSelect);
    byCode_ = false;
}

void StringGrid::setRow(int row)
{
    if (currentIndex().isValid() && row == this->row())
        return;
    // Read before the hook runs, so a hook that moves the cell cannot change this call's target.
    // With no current cell col() gives 0, so setRow(3) asks about column 0, row 3.
    const int col = this->col();
    if (onSelectCell)
        onSelectCell(col, row);
    placeCurrent(col, row);
}

void StringGrid::setCol(int col)
{
    if (currentIndex().isValid() && col == this->col())
        return;
    const int row = this->row();
    if (onSelectCell)
        onSelectCell(col, row);
    placeCurrent(col, row);
}

bool StringGrid::allowCurrentChange(const QModelIndex &target)
{
    // Tested before frozen_, so a placement by the program goes through even during a drag.
    if (byCode_)
        return true;
    if (frozen_ || !target.isValid())
        return false;
    if (!onSelectCell)
        return true;
    return RunAction([&] { onSelectCell(target.column(), target.row() + 1); });
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier) {
        // Qt sets the current cell and the selection in separate calls; refusing the first still
        // lets the second extend the range.
        frozen_ = true;
        QTableView::mousePressEvent(event);
        frozen_ = false;
        return;
    }
    // A click on the current cell selects it again.
    if (target.isValid() && target == currentIndex() && onSelectCell &&
        !RunAction([&] { onSelectCell(target.column(), target.row() + 1); }))
        return;
    // For a different cell the hook runs inside this call, through the selection model.
    QTableView::mousePressEvent(event);
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    frozen_ = true;
    QTableView::mouseMoveEvent(event);
    frozen_ = false;
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    if (onKeyDown && !RunAction([&] { onKeyDown(event->key()); })) {
        // Accepted, a key whose hook failed does not travel on to the parent widget.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (onEnter)
        onEnter();
}

void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Qt's table view tells a screen reader that its new current cell has the focus even while
    // the typing is elsewhere (the tally's input, a row added by a log): the reader would then
    // read the grid's row instead of what the entry said. Only a grid with the focus says so.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void StringGrid::setColumnWidths(std::initializer_list<int> widths)
{
    // Widths go to the columns from the left; columns beyond the list keep the width they had.
    int c = 0;
    for (int w : widths)
        setColumnWidth(c++, w);
}

void StringGrid::setDefaultRowHeight(int height)
{
    // Lowered first, because Qt does not let the default section size go below the minimum, which
    // could exceed the height asked for.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setFixedHeight(height);
}
