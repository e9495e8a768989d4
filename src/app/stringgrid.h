#pragma once
// A string grid in the manner the program needs: it shows a model of texts, row 0 holds the
// headings and is drawn as the fixed heading row (the table header), data rows start at 1, and
// the program is asked before the current cell changes.
//
// The cell-selection hook runs before every change of the current cell: a mouse click on a data
// cell (also on the current one), every navigation key, setting the row or column by code, and
// placing it by code. When the hook fails the cell does not move. A drag or a Shift-click only
// extends the range selection and moves nothing.

#include <functional>

#include <QTableView>

class StringGrid : public QTableView {
  public:
    /// Shows the model (not owned); its horizontal headings are row 0.
    StringGrid(QAbstractItemModel *texts, QWidget *parent = nullptr);

    int colCount() const;
    /// The rows with the headings' row.
    int rowCount() const;
    /// The text of a cell; row 0 holds the headings.
    QString cell(int col, int row) const;
    /// The current cell's row (0 when there is none) and column.
    int row() const;
    int col() const;

    /// Moves the current cell as a user's move would. The hook runs first, unless the cell
    /// stays where it is; an error of the hook propagates to the caller and the cell does not
    /// move.
    void setRow(int row);
    void setCol(int col);
    /// Shows the current cell where the program has put it; the hook does not run.
    void placeCurrent(int col, int row);

    /// Runs before the current cell changes, with the target column and row; throws to refuse.
    std::function<void(int col, int row)> onSelectCell;
    /// Runs when a key goes down, before the grid moves the current cell for it.
    std::function<void(int key)> onKeyDown;
    /// Runs when the grid receives the keyboard focus.
    std::function<void()> onEnter;

    void setColumnWidths(std::initializer_list<int> widths);
    void setDefaultRowHeight(int height);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    /// Typing in the grid neither edits nor moves: the view's search by the typed text is off.
    void keyboardSearch(const QString &) override {}

  private:
    friend class GridSelection;
    /// What the selection model asks before it moves the current cell from a user's action.
    bool allowCurrentChange(const QModelIndex &target);

    bool byCode_ = false; // the current cell is being placed by the program
    bool frozen_ = false; // a drag or a Shift-click: the current cell stays
};
