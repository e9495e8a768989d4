#pragma once
// A string grid in the manner the program needs: row 0 holds the headings and is drawn as the
// fixed heading row (the table header), data rows start at 1, and every cell holds a text.

#include <QTableWidget>

#include "common/textgrid.h"

class StringGrid : public QTableWidget, public TextGrid {
public:
    StringGrid(int cols, QWidget *parent = nullptr);

    int colCount() const override { return columnCount(); }
    int rowCount() const override { return QTableWidget::rowCount() + 1; }
    void setRowCount(int rows) override;
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString &text) override;
    int row() const override { return currentRow() + 1; }
    int col() const { return currentColumn(); }

    void setColumnWidths(std::initializer_list<int> widths);
    void setDefaultRowHeight(int height);
};
