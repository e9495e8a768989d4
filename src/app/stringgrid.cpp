#include "stringgrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include "common/errors.h"

// The texts of the grid: row 0 is the header, rows 1… are the model's rows 0….
class GridTextModel : public QAbstractTableModel {
  public:
    std::function<void()> onChanged; // after every change of a data row's text or of the rows
    explicit GridTextModel(int cols, QObject *parent) : QAbstractTableModel(parent), cols_(cols)
    {
        header_.resize(cols);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : cols_;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return rows_[index.row()][index.column()];
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal &&
            (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
            return header_.value(section);
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    const QString &text(int col, int row) const
    {
        static const QString none;
        if (col < 0 || col >= cols_)
            return none;
        if (row == 0)
            return header_[col];
        return row - 1 < rows_.size() && row >= 1 ? rows_[row - 1][col] : none;
    }
    void setText(int col, int row, const QString &text)
    {
        if (row == 0) {
            header_[col] = text;
            emit headerDataChanged(Qt::Horizontal, col, col);
            return;
        }
        if (rows_[row - 1][col] == text)
            return;
        rows_[row - 1][col] = text;
        const QModelIndex i = index(row - 1, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
        changed();
    }
    const QList<QStringList> &rows() const { return rows_; }
    void setRows(const QList<QStringList> &rows)
    {
        beginResetModel();
        rows_ = rows;
        // Only a row of another width is touched: the others stay shared with the caller's.
        for (qsizetype i = 0; i < rows_.size(); ++i)
            if (rows_.at(i).size() != cols_)
                rows_[i].resize(cols_);
        endResetModel();
        changed();
    }
    void resizeRows(int dataRows)
    {
        const int old = static_cast<int>(rows_.size());
        if (dataRows > old) {
            beginInsertRows({}, old, dataRows - 1);
            rows_.resize(dataRows, QStringList(QList<QString>(cols_)));
            endInsertRows();
            changed();
        } else if (dataRows < old) {
            beginRemoveRows({}, dataRows, old - 1);
            rows_.resize(dataRows);
            endRemoveRows();
            changed();
        }
    }

  private:
    void changed()
    {
        if (onChanged)
            onChanged();
    }

    int cols_;
    QStringList header_;
    QList<QStringList> rows_;
};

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
        if (index != currentIndex() && !grid_->allowCurrentChange(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

  private:
    StringGrid *grid_;
};

StringGrid::StringGrid(int cols, QWidget *parent)
    : QTableView(parent), model_(new GridTextModel(cols, this))
{
    setModel(model_);
    setSelectionModel(new GridSelection(model_, this));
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
    return model_->columnCount();
}

int StringGrid::rowCount() const
{
    return model_->rowCount() + 1;
}

QString StringGrid::cell(int col, int row) const
{
    return model_->text(col, row);
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    model_->setText(col, row, text);
}

const QList<QStringList> &StringGrid::dataRows() const
{
    return model_->rows();
}

void StringGrid::setDataRows(const QList<QStringList> &rows)
{
    // The current cell goes with the old rows; the caller places it anew.
    byCode_ = true;
    model_->setRows(rows);
    byCode_ = false;
}

void StringGrid::setOnChanged(std::function<void()> changed)
{
    model_->onChanged = std::move(changed);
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

void StringGrid::moveCurrentTo(int col, int row)
{
    byCode_ = true;
    selectionModel()->setCurrentIndex(model_->index(row - 1, col),
                                      QItemSelectionModel::ClearAndSelect);
    byCode_ = false;
}

void StringGrid::setRow(int row)
{
    if (currentIndex().isValid() && row == this->row())
        return;
    if (onSelectCell)
        onSelectCell(col(), row);
    moveCurrentTo(col(), row);
}

void StringGrid::setCol(int col)
{
    if (currentIndex().isValid() && col == this->col())
        return;
    if (onSelectCell)
        onSelectCell(col, row());
    moveCurrentTo(col, row());
}

void StringGrid::setRowCount(int rows)
{
    rows = std::max(rows, 1);
    const bool currentGoes = currentIndex().isValid() && row() > rows - 1;
    if (!currentGoes) {
        model_->resizeRows(rows - 1);
        return;
    }
    // The current cell moves to the new last row, same column; the rows go whatever the hook says.
    const int col = this->col();
    auto shrink = [&] {
        if (rows > 1)
            moveCurrentTo(col, rows - 1);
        model_->resizeRows(rows - 1);
    };
    try {
        if (onSelectCell && rows > 1)
            onSelectCell(col, rows - 1);
    } catch (...) {
        shrink();
        throw;
    }
    shrink();
}

bool StringGrid::allowCurrentChange(const QModelIndex &target)
{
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
        frozen_ = true;
        QTableView::mousePressEvent(event);
        frozen_ = false;
        return;
    }
    // A click on the current cell selects it again.
    if (target.isValid() && target == currentIndex() && onSelectCell &&
        !RunAction([&] { onSelectCell(target.column(), target.row() + 1); }))
        return;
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

void StringGrid::setColumnWidths(std::initializer_list<int> widths)
{
    int c = 0;
    for (int w : widths)
        setColumnWidth(c++, w);
}

void StringGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setFixedHeight(height);
}
