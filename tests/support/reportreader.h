#pragma once
// Reading back a report built in the office: what tests and benchmarks need to compare a sheet
// with what the report should hold. Plain data only; the UNO types stay in the .cpp.

#include <memory>

#include <QString>
#include <QStringList>

#include "report/automation.h"

#include <QList>

/// How a cell looks.
struct CellLook {
    bool bold = false;
    double fontSize = 0; ///< points
    bool centredHorizontally = false;
    bool centredVertically = false;
    int backColor = -1;                           ///< RGB, -1 when transparent
    int left = 0, top = 0, right = 0, bottom = 0; ///< border line widths, 0 for none
    bool operator==(const CellLook &) const = default;
};

class ReportReader {
  public:
    /// Inspects a workbook opened by the office's SpreadsheetApplication.
    explicit ReportReader(const std::shared_ptr<Workbook> &workbook);
    /// Opens a workbook file (any type the office reads) in the office, unseen, to inspect it.
    ReportReader(SpreadsheetApplication &office, const QString &path);
    ~ReportReader();

    /// The sheets of the workbook, by name.
    QStringList sheetNames() const;
    /// Reads the sheet at the 1-based index from now on (the first one at the start).
    void useSheet(int index);
    QString sheetName() const;
    CellValue value(int row, int col) const;
    CellLook look(int row, int col) const;
    /// A block of the sheet read at once: the values of its rows (one call for the block, but
    /// for cells that hold a formula), the looks of its cells (one call a cell) and the heights
    /// of its rows; what value(), look() and rowHeight() give cell by cell.
    struct Block {
        int firstRow = 1;
        QList<QList<CellValue>> values; ///< a row, then its columns from 1
        QList<QList<CellLook>> looks;
        QList<double> heights;
        const CellValue &value(int row, int col) const { return values[row - firstRow][col - 1]; }
        const CellLook &look(int row, int col) const { return looks[row - firstRow][col - 1]; }
        double rowHeight(int row) const { return heights[row - firstRow]; }
    };
    Block block(int firstRow, int lastRow, int lastCol) const;
    /// Row height in points, rounded to a tenth.
    double rowHeight(int row) const;
    /// The last row that holds anything.
    int lastUsedRow() const;
    /// Whether a printed page begins with the row by a break of the report's (not one the
    /// office makes where a page is full).
    bool pageBreakBefore(int row) const;
    /// The printed size of the sheet, in per cent.
    int pageScale() const;
    /// A chart of the sheet as the office holds it: its title, its series' names, its
    /// categories and its values (a row per category, a column per series).
    struct Chart {
        QString title;
        QStringList series;
        QStringList categories;
        QList<QList<double>> values;
    };
    QList<Chart> charts() const;
    /// Whether the document has unsaved changes and no file of its own.
    bool modifiedAndUntitled() const;
    /// Whether repainting of the document is still switched off.
    bool screenUpdatingOff() const;
    /// The title of the document's window.
    QString title() const;
    /// Closes the document without saving.
    void close();

    /// The titles of the documents open in the office the application talks to; those whose
    /// title ends with the suffix are closed unsaved when it is not empty.
    static QStringList documentTitles(SpreadsheetApplication &office,
                                      const QString &closeEndingWith = QString());

  private:
    struct Private;
    std::unique_ptr<Private> d;
};
