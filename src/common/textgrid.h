#pragma once
// What the core needs of a string grid: texts addressed by column and row (row 0 holds the
// headings), the row count, and the current row. The item grid and the totals grid of the main
// window implement it; the core's tests use MemoryGrid.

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

/// A grid held in memory, with a current row that is simply set.
class MemoryGrid : public TextGrid {
  public:
    explicit MemoryGrid(int cols, int rows = 1) : cols_(cols) { setRowCount(rows); }
    int colCount() const override { return cols_; }
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    void setRowCount(int rows) override
    {
        rows_.resize(rows, QStringList());
        for (QStringList &r : rows_)
            while (r.size() < cols_)
                r.append(QString());
        if (row_ >= rows)
            row_ = rows - 1;
    }
    QString cell(int col, int row) const override { return rows_.value(row).value(col); }
    void setCell(int col, int row, const QString &text) override { rows_[row][col] = text; }
    int row() const override { return row_; }
    void setRow(int row) { row_ = row; }

  private:
    int cols_;
    int row_ = 0;
    QList<QStringList> rows_;
};

/// A grid over lists of texts that it owns: row 0 the headings, rows 1… the data rows. Copying
/// the lists costs nothing until one side changes, so it takes a snapshot of a grid cheaply.
class ListGrid : public TextGrid {
  public:
    ListGrid(QStringList headings, QList<QStringList> rows)
        : headings(std::move(headings)), rows(std::move(rows))
    {
    }
    int colCount() const override { return static_cast<int>(headings.size()); }
    int rowCount() const override { return static_cast<int>(rows.size()) + 1; }
    void setRowCount(int count) override { rows.resize(std::max(count - 1, 0)); }
    QString cell(int col, int row) const override
    {
        return row == 0 ? headings.value(col) : rows.value(row - 1).value(col);
    }
    void setCell(int col, int row, const QString &text) override
    {
        if (row == 0)
            headings[col] = text;
        else
            rows[row - 1][col] = text;
    }
    int row() const override { return row_; }
    void setRow(int row) { row_ = row; }

    QStringList headings;
    QList<QStringList> rows;

  private:
    int row_ = 1;
};
