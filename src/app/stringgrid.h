#pragma once
// A string grid in the manner the program needs: row 0 holds the headings and is drawn as the
// fixed heading row (the table header), data rows start at 1, every cell holds a text, and the
// program is asked before the current cell changes.
//
// The cell-selection hook runs before every change of the current cell: a mouse click on a data
// cell (also on the current one), every navigation key, setting the row or column by code, and
// lowering the row count below the current row. When the hook fails the cell does not move. A
// drag or a Shift-click only extends the range selection and moves nothing.

#include <functional>

#include <QAbstractTableModel>
#include <QTableView>

#include "common/textgrid.h"

class GridTextModel;

class StringGrid : public QTableView, public TextGrid {
  public:
    StringGrid(int cols, QWidget *parent = nullptr);

    int colCount() const override;
    int rowCount() const override;
    void setRowCount(int rows) override;
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString &text) override;
    int row() const override;
    int col() const;

    /// Moves the current cell by code. The hook runs first, unless the cell stays where it is;
    /// an error of the hook propagates to the caller and the cell does not move.
    void setRow(int row);
    void setCol(int col);

    /// Runs before the current cell changes, with the target column and row; throws to refuse.
    std::function<void(int col, int row)> onSelectCell;
    /// Runs when a key goes down, before the grid moves the current cell for it.
    std::function<void(int key)> onKeyDown;
    /// Runs when the grid receives the keyboard focus.
    std::function<void()> onEnter;

    /// The data rows (row 1 on), each with a text per column. The list is shared: keeping a copy
    /// costs nothing until the grid changes.
    const QList<QStringList> &dataRows() const;
    /// Replaces every data row at once; the current cell is lost and is to be set anew.
    void setDataRows(const QList<QStringList> &rows);
    /// Runs after every change of a data row's text or of the number of rows.
    void setOnChanged(std::function<void()> changed);

    void setColumnWidths(std::initializer_list<int> widths);
    void setDefaultRowHeight(int height);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    /// Typing in the grid neither edits nor moves: the view's search by the typed text is off.
    void keyboardSearch(const QString &) override {}

  private:
    friend class GridSelection;
    /// What the selection model asks before it moves the current cell from a user's action.
    bool allowCurrentChange(const QModelIndex &target);
    void moveCurrentTo(int col, int row);

    GridTextModel *model_;
    bool byCode_ = false; // the current cell is being moved by setRow/setCol/setRowCount
    bool frozen_ = false; // a drag or a Shift-click: the current cell stays
};
