#pragma once
// What the core needs of a string grid: texts addressed by column and row (row 0 holds the
// headings), the row count, and the current row. The item grid and the totals grid of the main
// window implement it; MemoryGrid holds one in memory.

#include <algorithm>

#include <QList>
#include <QString>
#include <QStringList>

class TextGrid {
  public:
    virtual ~TextGrid() = default;
    virtual int colCount() const = 0;
    virtual int rowCount() const = 0;
    virtual void setRowCount(int rows) = 0;
    virtual QString cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const QString &text) = 0;
    /// The row of the current cell.
    virtual int row() const = 0;
};

/// A grid held in memory: row 0 the headings, rows 1… the data rows, and a current row that is
/// simply set. The lists are Qt's shared ones, so a grid made from another's lists is a snapshot
/// that costs nothing until one side changes.
class MemoryGrid : public TextGrid {
  public:
    /// Empty texts in `rows` rows, the headings' row included; the current row is 0.
    explicit MemoryGrid(int cols, int rows = 1) : headings(cols) { setRowCount(rows); }
    /// The headings and the data rows given; the current row is 1.
    MemoryGrid(QStringList headings, QList<QStringList> rows)
        : headings(std::move(headings)), rows(std::move(rows)), row_(1)
    {
    }
    int colCount() const override { return static_cast<int>(headings.size()); }
    int rowCount() const override { return static_cast<int>(rows.size()) + 1; }
    void setRowCount(int count) override
    {
        rows.resize(std::max(count - 1, 0));
        if (row_ >= count)
            row_ = count - 1;
    }
    QString cell(int col, int row) const override
    {
        return row == 0 ? headings.value(col) : rows.value(row - 1).value(col);
    }
    void setCell(int col, int row, const QString &text) override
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
    int row() const override { return row_; }
    void setRow(int row) { row_ = row; }

    QStringList headings;
    QList<QStringList> rows;

  private:
    int row_ = 0;
};
