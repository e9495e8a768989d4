#pragma once
// The fast way of carrying the report to the office: a write-behind model of the report's rows.
//
// The rows the report inserts form a region of the sheet that the model holds in memory: values,
// cell formats and row heights. Inserts, writes, formats and reads of the region are answered
// by the model, which copies the row above into an inserted row as the office does. Flushing
// sends the region in a few block calls: one insert for all new rows, one array of values, one
// call per format value over all its ranges, one per border rectangle and per run of row
// heights, and the values only when they changed. A sort of rows the office has not got yet is
// done in the model by the office's rules, the office saying only how the key texts compare
// (sortorder.h); any other sort runs in the office, after a flush, and its result is read back.
// Anything the model does not cover goes to the office as it comes, after a flush, so that the
// sheet ends up as the call-per-operation way leaves it.

#include <memory>

#include "automation.h"

class BufferedWorksheet final : public Worksheet {
  public:
    explicit BufferedWorksheet(std::unique_ptr<BlockSheet> office);
    ~BufferedWorksheet() override;

    void flush() override;

    void setName(const QString &name) override;
    void deleteRow(int row) override;
    void insertRow(int row) override;
    void setValue(int row, int col, const CellValue &value) override;
    CellValue value(int row, int col) override;
    QList<QList<CellValue>> values(const CellBlock &block) override;
    void sortRows(const CellBlock &block, const QList<SortKey> &keys) override;
    void setFormat(const CellBlock &block, FormatProperty property, int value) override;
    void setRowHeight(const CellBlock &block, int points) override;
    void setOptimalRowHeight(const CellBlock &block) override;
    void setBorder(const CellBlock &block, int borderIndex, BorderProperty property,
                   int value) override;
    int columnCount(const CellBlock &block) override;
    int rowCount(const CellBlock &block) override;
    void fitPrintedPages(const QList<int> &pageStarts, int lastRow) override;
    void setValues(const CellBlock &block, const QList<QList<CellValue>> &values) override;
    void setOptimalColumnWidth(const CellBlock &block) override;
    void addColumnChart(const CellBlock &data, const CellBlock &place,
                        const QString &title) override;

  private:
    struct Model;
    std::unique_ptr<Model> m;
};

/// An application whose worksheets are buffered wherever the office offers block operations.
std::unique_ptr<SpreadsheetApplication>
BufferedApplication(std::unique_ptr<SpreadsheetApplication> application);
