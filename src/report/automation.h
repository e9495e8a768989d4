#pragma once
// The spreadsheet application as the report sees it: an application that can be shown, can stop
// repainting and opens workbooks, and a worksheet with the cell, row, sort and format operations
// the report is built with. Rows and columns count from 1, as in the sheet. Every error the
// application reports comes back as an Error with the application's own text.
//
// Ranges are blocks: the cell at (row, col) widened to rows × cols.

#include <memory>
#include <optional>

#include <QList>

#include <QString>

#include "common/errors.h"

/// An error of the office itself (it went away during a call), not of the report: the export
/// cannot go on in it, and the next one connects anew.
class OfficeFailure : public Error {
  public:
    using Error::Error;
};

struct CellBlock {
    int row = 1;
    int col = 1;
    int rows = 1;
    int cols = 1;
    /// The block of that size from this block's top-left cell.
    CellBlock resize(int r, int c) const { return {row, col, r, c}; }
};

/// What a cell holds: nothing, a number or a text.
struct CellValue {
    enum Kind { Empty, Number, Text };
    Kind kind = Empty;
    double number = 0;
    QString text;

    static CellValue empty() { return {}; }
    static CellValue ofNumber(double n) { return {Number, n, {}}; }
    static CellValue ofText(const QString &t) { return {Text, 0, t}; }
    bool operator==(const CellValue &other) const = default;
};

// Values of the spreadsheet's object model that the report passes.
namespace Xl {
constexpr int EdgeLeft = 7, EdgeTop = 8, EdgeBottom = 9, EdgeRight = 10;
constexpr int InsideVertical = 11, InsideHorizontal = 12;
constexpr int Continuous = 1;
constexpr int Thin = 2;
constexpr int ColorIndexAutomatic = -4105;
constexpr int Center = -4108;
constexpr int Solid = 1;
} // namespace Xl

/// One key of a sort: a column of the sorted block (1 = its first), ascending or not.
struct SortKey {
    int column = 1;
    bool ascending = true;
};

/// The format properties that can be put on cells.
enum class FormatProperty {
    Bold,                ///< 0 or 1
    FontSize,            ///< points
    HorizontalAlignment, ///< Xl::Center …
    VerticalAlignment,
    InteriorColorIndex, ///< palette index 1–56
    InteriorPattern,    ///< Xl::Solid
    Decimals,           ///< a number shown with this many decimals (0–10), after a point
};

/// The count of format properties.
constexpr int FormatPropertyCount = 7;

/// The properties of one border line (an edge or the inside lines of a range).
enum class BorderProperty {
    LineStyle,  ///< Xl::Continuous
    Weight,     ///< Xl::Thin
    ColorIndex, ///< Xl::ColorIndexAutomatic or a palette index
};

class Worksheet {
  public:
    virtual ~Worksheet() = default;
    /// Makes everything done so far visible in the office; a sheet that calls the office at
    /// every operation has nothing to do here.
    virtual void flush() {}
    virtual void setName(const QString &name) = 0;
    /// Removes the sheet row; the rows below move up.
    virtual void deleteRow(int row) = 0;
    /// Inserts an empty sheet row there; that row and all below move down.
    virtual void insertRow(int row) = 0;
    virtual void setValue(int row, int col, const CellValue &value) = 0;
    /// The values of the block, rows × columns; an empty text leaves an empty cell.
    virtual void setValues(const CellBlock &block, const QList<QList<CellValue>> &values)
    {
        for (int r = 0; r < block.rows; ++r)
            for (int c = 0; c < block.cols; ++c)
                setValue(block.row + r, block.col + c, values.value(r).value(c));
    }
    virtual CellValue value(int row, int col) = 0;
    /// The values of the block, rows × columns.
    virtual QList<QList<CellValue>> values(const CellBlock &block)
    {
        QList<QList<CellValue>> rows;
        for (int r = 0; r < block.rows; ++r) {
            rows.append(QList<CellValue>());
            for (int c = 0; c < block.cols; ++c)
                rows.back().append(value(block.row + r, block.col + c));
        }
        return rows;
    }
    /// Reorders the rows of the block by up to three keys, without a header row, ignoring case.
    virtual void sortRows(const CellBlock &block, const QList<SortKey> &keys) = 0;
    /// One format property on every cell of the block.
    virtual void setFormat(const CellBlock &block, FormatProperty property, int value) = 0;
    /// Height of the block's rows, in points.
    virtual void setRowHeight(const CellBlock &block, int points) = 0;
    /// Lets the office choose the height of the block's rows again, to fit what they hold; an
    /// office that cannot leaves them as they are.
    virtual void setOptimalRowHeight(const CellBlock &) {}
    /// Lets the office choose the width of the block's columns to fit what they hold now; an
    /// office that cannot leaves them as they are.
    virtual void setOptimalColumnWidth(const CellBlock &) {}
    /// One property of one border of the block (Xl::EdgeLeft … Xl::InsideHorizontal).
    virtual void setBorder(const CellBlock &block, int borderIndex, BorderProperty property,
                           int value) = 0;
    virtual int columnCount(const CellBlock &block) = 0;
    virtual int rowCount(const CellBlock &block) = 0;
    /// Printed pages begin at these rows (a break before each), and the printed size is the
    /// largest that fits every page, up to the row `lastRow` (and the few rows under it), on one
    /// sheet of paper; an office that cannot leaves the pages as they are.
    virtual void fitPrintedPages(const QList<int> &pageStarts, int lastRow)
    {
        Q_UNUSED(pageStarts);
        Q_UNUSED(lastRow);
    }
    /// A column chart that the office draws of the block (its first row the names of the
    /// series, its first column the categories, a series per column), over the cells of
    /// `place`, with the title.
    virtual void addColumnChart(const CellBlock &data, const CellBlock &place,
                                const QString &title) = 0;
};

/// One line of a cell border, as the three border properties leave it; unset parts are
/// whatever the line had before.
struct BorderLine {
    std::optional<int> lineStyle;
    std::optional<int> weight;
    std::optional<int> colorIndex;
    bool isSet() const { return lineStyle || weight || colorIndex; }
    bool complete() const { return lineStyle && weight && colorIndex; }
    std::optional<int> &part(BorderProperty property)
    {
        switch (property) {
        case BorderProperty::LineStyle:
            return lineStyle;
        case BorderProperty::Weight:
            return weight;
        case BorderProperty::ColorIndex:
            break;
        }
        return colorIndex;
    }
    bool operator==(const BorderLine &) const = default;
};

/// The four lines of one cell.
struct CellBorders {
    BorderLine left, top, right, bottom;
    bool operator==(const CellBorders &) const = default;
};

/// A worksheet that also moves data in blocks: many rows, many values or many ranges in one
/// call into the office.
class BlockSheet : public Worksheet {
  public:
    virtual void insertRows(int row, int count) = 0;
    /// The values of the block, rows × columns; an empty text leaves an empty cell.
    void setValues(const CellBlock &block, const QList<QList<CellValue>> &values) override = 0;
    QList<QList<CellValue>> values(const CellBlock &block) override = 0;
    using Worksheet::setFormat;
    /// One format property on all the blocks at once.
    virtual void setFormat(const QList<CellBlock> &blocks, FormatProperty property, int value) = 0;
    /// Gives every cell of the block the same complete lines; lines not set are left alone.
    virtual void setCellBorders(const CellBlock &block, const CellBorders &lines) = 0;
    void setOptimalRowHeight(const CellBlock &block) override = 0;
};

class Workbook {
  public:
    virtual ~Workbook() = default;
    /// The worksheet at the 1-based index.
    virtual std::unique_ptr<Worksheet> worksheet(int index) = 0;
    /// A new, empty worksheet of the name after the last one, printed as the first one is.
    virtual std::unique_ptr<Worksheet> addWorksheet(const QString &name) = 0;
    /// Says that the report in it is complete: until then the workbook's window is titled as
    /// an unfinished report (UnfinishedReportSuffix), which is what an export stopped half-way
    /// leaves behind.
    virtual void markFinished() {}
    /// Writes the workbook into a file of the type of its ending (.pdf, .ods, .xlsx),
    /// replacing what is there; the workbook stays as it was, unsaved.
    virtual void store(const QString &path) = 0;
    /// Closes the workbook unsaved.
    virtual void close() = 0;
};

/// The file types a report can be written into, by their ending: the office's name of each.
/// Empty for any other ending.
QString ReportFileFilter(const QString &path);

/// Why a report cannot be written into the file: an ending not among those, or a folder that
/// is not there; empty when it can.
QString ReportFileProblem(const QString &path);

/// What the title of a report's window ends with while the report is not finished.
inline QString UnfinishedReportSuffix()
{
    return QStringLiteral(" — отчёт не закончен");
}

class SpreadsheetApplication {
  public:
    virtual ~SpreadsheetApplication() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setScreenUpdating(bool on) = 0;
    /// Opens a new workbook based on the file: the file itself is never the one being edited.
    virtual std::shared_ptr<Workbook> openWorkbook(const QString &path) = 0;
};
