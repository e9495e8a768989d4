#include "stringgrid.h"

#include <QHeaderView>

StringGrid::StringGrid(int cols, QWidget *parent) : QTableWidget(0, cols, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab moves on to the next control
    for (int c = 0; c < cols; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem());
}

void StringGrid::setRowCount(int rows)
{
    const int old = QTableWidget::rowCount();
    QTableWidget::setRowCount(std::max(rows - 1, 0));
    for (int r = old; r < rows - 1; ++r)
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, new QTableWidgetItem());
}

QString StringGrid::cell(int col, int row) const
{
    const QTableWidgetItem *it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    QTableWidgetItem *it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem();
        if (row == 0)
            setHorizontalHeaderItem(col, it);
        else
            setItem(row - 1, col, it);
    }
    it->setText(text);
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
