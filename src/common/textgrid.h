#pragma once
// What the report reads of a lot: texts addressed by column and row, row 0 the headings, and the
// row count. ItemRowsGrid shows the rows of a lot so; MemoryGrid holds any texts in memory.

#include <algorithm>

#include <QList>
#include <QString>
#include <QStringList>

#include "itemcolumns.h"
#include "itemrow.h"

class TextGrid {
  public:
    virtual ~TextGrid() = default;
    virtual int colCount() const = 0;
    virtual int rowCount() const = 0;
    virtual QString cell(int col, int row) const = 0;
};

/// A grid held in memory: row 0 the headings, rows 1… the data rows. The lists are Qt's shared
/// ones, so a grid made from another's lists is a snapshot that costs nothing until one side
/// changes.
class MemoryGrid : public TextGrid {
  public:
    /// Empty texts in `rows` rows, the headings' row included.
    explicit MemoryGrid(int cols, int rows = 1) : headings(cols) { setRowCount(rows); }
    /// The headings and the data rows given.
    MemoryGrid(QStringList headings, QList<QStringList> rows)
        : headings(std::move(headings)), rows(std::move(rows))
    {
    }
    int colCount() const override { return static_cast<int>(headings.size()); }
    int rowCount() const override { return static_cast<int>(rows.size()) + 1; }
    void setRowCount(int count) { rows.resize(std::max(count - 1, 0)); }
    QString cell(int col, int row) const override
    {
        return row == 0 ? headings.value(col) : rows.value(row - 1).value(col);
    }
    void setCell(int col, int row, const QString &text)
    {
        if (row == 0) {
            headings[col] = text;
            return;
        }
        QStringList &cells = rows[row - 1];
        if (cells.size() < headings.size())
            cells.resize(headings.size());
        cells[col] = text;
    }
    QStringList headings;
    QList<QStringList> rows;
};

/// The rows of a lot under the item grid's headings, their texts made as the grid shows them.
/// The list is shared: a snapshot of the work table's rows that costs nothing until it changes.
class ItemRowsGrid : public TextGrid {
  public:
    explicit ItemRowsGrid(QList<ItemRow> rows) : rows_(std::move(rows)) {}
    int colCount() const override { return ItemColumnCount; }
    int rowCount() const override { return static_cast<int>(rows_.size()) + 1; }
    QString cell(int col, int row) const override
    {
        if (row == 0)
            return ItemColumnHeadings.value(col);
        return row <= rows_.size() ? ItemRowText(rows_[row - 1], col) : QString();
    }

  private:
    QList<ItemRow> rows_;
};
