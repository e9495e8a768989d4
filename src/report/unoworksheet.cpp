// The worksheet, workbook and application over UNO: every operation of the report's interface is
// carried to the office, one call (or one read-modify-write) each; the block operations move many
// rows, values or ranges at once.

#include "office.h"
#include "unoapplication.h"
#include "unotypes.h"

#include <cmath>
#include <mutex>

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart/XChartDocument.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/TablePageBreakData.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetPageBreak.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/TableOrientation.hpp>
#include <com/sun/star/table/TableSortField.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableCharts.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/task/XInteractionRequest.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/XProtectable.hpp>
#include <com/sun/star/util/XSortable.hpp>

#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

using namespace css;
using rtl::OUString;

namespace {

// The classic 56-colour palette that colour indices refer to.
constexpr sal_Int32 Palette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

constexpr sal_Int32 ThinLineWidth = 26; // 1/100 mm; saved as a thin line
constexpr int MinPrintScale = 25;       // per cent: smaller is not read on paper
// Milliseconds a row that writing a report into a file may take beyond the bound of a call.
constexpr int StoreMsPerRow = 3;
// Excel's own numbers for these alignments, as a caller passes them to setFormat; officeProperty
// translates them.
constexpr int XlLeft = -4131, XlRight = -4152, XlTop = -4160, XlBottom = -4107;

// Being noreturn, it lets the default branches of the switches below end without a break or a
// value.
[[noreturn]] void unsupported(const char *what, int value)
{
    throw Error(
        QStringLiteral("%1: значение %2 не поддерживается").arg(QLatin1String(what)).arg(value));
}

// Indices count from 1, the array from 0: colour 35, the heading fill, is Palette[34], 0xCCFFCC.
// An index outside 1 to 56 throws instead of reading past the array.
sal_Int32 paletteColor(const char *what, int colorIndex)
{
    if (colorIndex < 1 || colorIndex > 56)
        unsupported(what, colorIndex);
    return Palette[colorIndex - 1];
}

// A format property in the office's terms.
std::pair<OUString, uno::Any> officeProperty(FormatProperty property, int value)
{
    // Pairs the property's name with a value of the exact type the office expects: a float for the
    // character height, an enum for the horizontal alignment, a 32-bit number for the vertical
    // one. Values without a translation throw, so that a format is never dropped silently.
    switch (property) {
    case FormatProperty::Bold:
        return {"CharWeight", uno::Any(value ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL)};
    case FormatProperty::FontSize:
        return {"CharHeight", uno::Any(static_cast<float>(value))};
    case FormatProperty::HorizontalAlignment:
        switch (value) {
        case Xl::Center:
            return {"HoriJustify", uno::Any(table::CellHoriJustify_CENTER)};
        case XlLeft:
            return {"HoriJustify", uno::Any(table::CellHoriJustify_LEFT)};
        case XlRight:
            return {"HoriJustify", uno::Any(table::CellHoriJustify_RIGHT)};
        default:
            unsupported("HorizontalAlignment", value);
        }
    case FormatProperty::VerticalAlignment:
        switch (value) {
        case Xl::Center:
            return {"VertJustify", uno::Any(sal_Int32(table::CellVertJustify2::CENTER))};
        case XlTop:
            return {"VertJustify", uno::Any(sal_Int32(table::CellVertJustify2::TOP))};
        case XlBottom:
            return {"VertJustify", uno::Any(sal_Int32(table::CellVertJustify2::BOTTOM))};
        default:
            unsupported("VerticalAlignment", value);
        }
    case FormatProperty::InteriorColorIndex:
        return {"CellBackColor", uno::Any(paletteColor("Interior.ColorIndex", value))};
    case FormatProperty::InteriorPattern:
        if (value != Xl::Solid)
            unsupported("Interior.Pattern", value);
        // A solid pattern has no counterpart of its own here; it means that the background colour
        // is painted and not see-through.
        return {"IsCellBackgroundTransparent", uno::Any(false)};
    case FormatProperty::Decimals:
        break; // a number format of the document's own: see numberFormat
    }
    // Reached for Decimals, which propertyOf handles before it would come here, and for a number
    // that is no FormatProperty.
    unsupported("Format", static_cast<int>(property));
}

// What one border property does to a line.
void applyLineStyle(table::BorderLine2 &line, int lineStyle)
{
    if (lineStyle != Xl::Continuous)
        unsupported("Border.LineStyle", lineStyle);
    line.LineStyle = table::BorderLineStyle::SOLID;
    // A line of width 0 is not drawn, so one that had no width gets the thin one; a line that
    // already has a width keeps it.
    if (line.LineWidth == 0) {
        line.LineWidth = ThinLineWidth;
        line.OuterLineWidth = ThinLineWidth;
    }
}

void applyWeight(table::BorderLine2 &line, int weight)
{
    if (weight != Xl::Thin)
        unsupported("Border.Weight", weight);
    // With the inner width and the distance at 0 the line is a single one, even if the cell had a
    // double line before.
    line.LineWidth = ThinLineWidth;
    line.OuterLineWidth = ThinLineWidth;
    line.InnerLineWidth = 0;
    line.LineDistance = 0;
}

void applyColorIndex(table::BorderLine2 &line, int colorIndex)
{
    // The automatic colour is written as 0, black, and doesn't go through the palette, whose
    // indices start at 1.
    line.Color =
        colorIndex == Xl::ColorIndexAutomatic ? 0 : paletteColor("Border.ColorIndex", colorIndex);
}

// A complete line: all three properties, in the order the border routine puts them.
table::BorderLine2 completeLine(const BorderLine &wanted)
{
    // Dereferences all three properties, so each must hold a value; setCellBorders checks isSet()
    // before it gets here.
    table::BorderLine2 line;
    applyLineStyle(line, *wanted.lineStyle);
    applyWeight(line, *wanted.weight);
    applyColorIndex(line, *wanted.colorIndex);
    return line;
}

// Throws when the object is null or lacks the interface, so results can be used without a check.
// The exception is a UNO one: call this inside UnoCall or one of its wrappers, which turn it into
// an Error.
template <class T> uno::Reference<T> query(const uno::Reference<uno::XInterface> &object)
{
    return uno::Reference<T>(object, uno::UNO_QUERY_THROW);
}

// The last row of the sheet that holds anything (1-based).
int lastUsedRow(const uno::Reference<sheet::XSpreadsheet> &sheet)
{
    // A cursor made without a range covers the whole sheet; the move with false drops that
    // selection and leaves the cursor on the last used cell. EndRow counts from 0, hence the + 1.
    uno::Reference<sheet::XSheetCellCursor> cursor = Present(sheet->createCursor());
    query<sheet::XUsedAreaCursor>(cursor)->gotoEndOfUsedArea(false);
    return query<sheet::XCellRangeAddressable>(cursor)->getRangeAddress().EndRow + 1;
}

uno::Any toAny(const CellValue &value)
{
    // A data array carries numbers and strings, so an empty cell travels as an empty string;
    // values() turns it back into an empty cell when reading.
    switch (value.kind) {
    case CellValue::Number:
        return uno::Any(value.number);
    case CellValue::Text:
        return uno::Any(ToOUString(value.text));
    case CellValue::Empty:
        break;
    }
    return uno::Any(OUString());
}

// One sheet of an open document. Rows and columns count from 1 in the interface and from 0 in the
// office, so the conversion is made in each call. The calls go through sheetCall, which needs the
// document as well as the sheet to tell a closed window from another error; the document also
// supplies the number formats and page styles.
class UnoWorksheet final : public BlockSheet {
  public:
    UnoWorksheet(uno::Reference<sheet::XSpreadsheetDocument> document,
                 uno::Reference<sheet::XSpreadsheet> sheet)
        : document_(std::move(document)), sheet_(std::move(sheet))
    {
    }

    void setName(const QString &name) override
    {
        sheetCall([&] { query<container::XNamed>(sheet_)->setName(ToOUString(name)); });
    }
    void deleteRow(int row) override
    {
        sheetCall([&] { rows()->removeByIndex(row - 1, 1); });
    }
    void insertRow(int row) override { insertRows(row, 1); }
    void setValue(int row, int col, const CellValue &value) override
    {
        sheetCall([&] {
            uno::Reference<table::XCell> cell =
                Present(sheet_->getCellByPosition(col - 1, row - 1));
            switch (value.kind) {
            case CellValue::Number:
                cell->setValue(value.number);
                break;
            // A text goes in as a text: the office never reads it as a formula.
            case CellValue::Text:
                query<text::XText>(cell)->setString(ToOUString(value.text));
                break;
            case CellValue::Empty:
                // An empty formula clears the content of the cell and leaves its format.
                cell->setFormula(OUString());
                break;
            }
        });
    }
    CellValue value(int row, int col) override
    {
        return sheetCall(
            [&] { return UnoCellValue(Present(sheet_->getCellByPosition(col - 1, row - 1))); });
    }
    void sortRows(const CellBlock &block, const QList<SortKey> &keys) override
    {
        sheetCall([&] {
            // Key columns count from the first column of the block, not of the sheet: key column 1
            // becomes field 0.
            uno::Reference<util::XSortable> sortable = query<util::XSortable>(range(block));
            std::vector<table::TableSortField> fields;
            for (const SortKey &key : keys) {
                table::TableSortField field;
                field.Field = key.column - 1;
                field.IsAscending = key.ascending;
                field.IsCaseSensitive = false;
                field.FieldType = table::TableSortFieldType_AUTOMATIC;
                fields.push_back(field);
            }
            // The office hands out a descriptor already filled in. The entries named below are
            // replaced where they occur and the others keep the office's values. ContainsHeader is
            // set to false, so the first row of the block is sorted with the rest and headings
            // must stay outside the block.
            uno::Sequence<beans::PropertyValue> descriptor = sortable->createSortDescriptor();
            beans::PropertyValue *p = descriptor.getArray();
            for (sal_Int32 i = 0; i < descriptor.getLength(); ++i) {
                if (p[i].Name == "SortFields")
                    p[i].Value <<= uno::Sequence<table::TableSortField>(
                        fields.data(), static_cast<sal_Int32>(fields.size()));
                else if (p[i].Name == "ContainsHeader")
                    p[i].Value <<= false;
                else if (p[i].Name == "Orientation")
                    p[i].Value <<= table::TableOrientation_ROWS;
                else if (p[i].Name == "IsCaseSensitive")
                    p[i].Value <<= false;
            }
            sortable->sort(descriptor);
        });
    }
    void setFormat(const CellBlock &block, FormatProperty property, int value) override
    {
        sheetCall([&] {
            // Stands inside the call because for Decimals propertyOf asks the office itself, and
            // its errors need the same translation.
            const auto [name, any] = propertyOf(property, value);
            query<beans::XPropertySet>(range(block))->setPropertyValue(name, any);
        });
    }
    void setRowHeight(const CellBlock &block, int points) override
    {
        sheetCall([&] {
            // Points become hundredths of a millimetre, 2540 / 72 to a point, rounded by the added
            // half: 18 points give 635.
            query<beans::XPropertySet>(query<table::XColumnRowRange>(range(block))->getRows())
                ->setPropertyValue("Height",
                                   uno::Any(static_cast<sal_Int32>(points * 2540 / 72.0 + 0.5)));
        });
    }
    void setBorder(const CellBlock &block, int borderIndex, BorderProperty property,
                   int value) override
    {
        // Runs through changeBorder, so that setting one property keeps the line's other
        // properties as the sheet has them.
        changeBorder(block, borderIndex, [&](table::BorderLine2 &line) {
            switch (property) {
            case BorderProperty::LineStyle:
                applyLineStyle(line, value);
                break;
            case BorderProperty::Weight:
                applyWeight(line, value);
                break;
            case BorderProperty::ColorIndex:
                applyColorIndex(line, value);
                break;
            }
        });
    }
    int columnCount(const CellBlock &block) override
    {
        return sheetCall([&] {
            return static_cast<int>(
                Present(query<table::XColumnRowRange>(range(block))->getColumns())->getCount());
        });
    }
    int rowCount(const CellBlock &block) override
    {
        return sheetCall([&] {
            return static_cast<int>(
                Present(query<table::XColumnRowRange>(range(block))->getRows())->getCount());
        });
    }
    // Puts a page break before each row of pageStarts, then looks for the largest print scale,
    // from 100 down to MinPrintScale, at which the office adds no break of its own among the rows
    // that must fit. The rows in pageStarts count from 1 and must ascend, since page lengths are
    // taken from their differences and a binary search runs over them.
    void fitPrintedPages(const QList<int> &pageStarts, int lastRow) override
    {
        sheetCall([&] {
            uno::Reference<table::XTableRows> sheetRows = rows();
            // The breaks go in before the office is asked for its pagination, which depends on
            // them.
            for (int row : pageStarts)
                uno::Reference<beans::XPropertySet>(sheetRows->getByIndex(row - 1),
                                                    uno::UNO_QUERY_THROW)
                    ->setPropertyValue("IsStartOfNewPage", uno::Any(true));

            // What must fit: every page up to the last row given, and the rows under it (the
            // signatures) while they are no more than a page; a longer list under it flows.
            const int usedEnd = lastUsedRow(sheet_);
            // The first page runs from row 1 to the row before the first start. With starts 61 and
            // 121 the longest page has 60 rows; the last page, whose end isn't settled yet, is not
            // counted.
            int longestPage = pageStarts.isEmpty() ? lastRow : pageStarts.front() - 1;
            for (qsizetype i = 1; i < pageStarts.size(); ++i)
                longestPage = std::max(longestPage, pageStarts[i] - pageStarts[i - 1]);
            // With the last start at 121, a longest page of 60 and lastRow 150: a sheet used to
            // row 155 has 35 rows there, so all of them must fit and mustFit is 155. Used to row
            // 200 it has 80, more than a page, so mustFit stays 150.
            const int lastStart = pageStarts.isEmpty() ? 1 : pageStarts.back();
            const int mustFit =
                usedEnd - lastStart < longestPage ? std::max(usedEnd, lastRow) : lastRow;

            OUString styleName;
            // The scale is a property of the page style, not of the sheet, so another sheet with
            // the same style, such as one made by addWorksheet, prints at the size found here.
            query<beans::XPropertySet>(sheet_)->getPropertyValue("PageStyle") >>= styleName;
            uno::Reference<container::XNameAccess> pageStyles(
                query<style::XStyleFamiliesSupplier>(document_)->getStyleFamilies()->getByName(
                    "PageStyles"),
                uno::UNO_QUERY_THROW);
            uno::Reference<beans::XPropertySet> page(pageStyles->getByName(styleName),
                                                     uno::UNO_QUERY_THROW);
            // A printed size of its own, not "fit to pages", which ignores the breaks.
            for (const char *fit : {"ScaleToPages", "ScaleToPagesX", "ScaleToPagesY"})
                page->setPropertyValue(OUString::createFromAscii(fit),
                                       uno::Any(static_cast<sal_Int16>(0)));
            uno::Reference<sheet::XSheetPageBreak> breaks = query<sheet::XSheetPageBreak>(sheet_);
            // The rows the office begins a page with on its own, up to the last that must fit,
            // at that size. Each answer is a pagination of the whole sheet: they are few.
            const auto overflows = [&](int percent) {
                // The trial scale is really set in the page style, since the office can only
                // paginate with what is set. After a search the style therefore holds the last
                // size tried, not the best one.
                page->setPropertyValue("PageScale", uno::Any(static_cast<sal_Int16>(percent)));
                // The one call that gives all the breaks the office's pagination makes (marked
                // deprecated, with nothing in its place).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
                const uno::Sequence<sheet::TablePageBreakData> found = breaks->getRowPageBreaks();
#pragma GCC diagnostic pop
                QList<int> rows;
                // Position is the row, counted from 0, that begins a page. Manual breaks are the
                // wanted ones, 0 is the top of the sheet, and with mustFit 155 a Position of 155
                // is row 156, the first that may flow over.
                for (const sheet::TablePageBreakData &b : found)
                    if (!b.ManualBreak && b.Position > 0 && b.Position < mustFit)
                        rows.append(b.Position + 1);
                return rows;
            };
            // When nothing overflows, the style is left at the 100 per cent that this trial has
            // just set.
            const QList<int> atFullSize = overflows(100);
            if (atFullSize.isEmpty())
                return;
            // The rows are about equally tall: a page that gets k of its n rows onto the paper
            // at full size fits whole at a size between k / n and (k + 1) / n of it. The
            // largest size that fits is looked for there, by halves; beyond it a step at a time.
            QList<int> starts = pageStarts;
            // With a bound at each end, each page is the span between two neighbours: 1, 61, 121,
            // 156 for starts 61 and 121 and mustFit 155.
            starts.prepend(1);
            starts.append(mustFit + 1);
            double share = 1, shareAbove = 1;
            for (int row : atFullSize) {
                // Finds the first start after the row, so the element before it is the start of
                // the page that overflowed. If the office breaks at row 49 of the page 1 to 60,
                // then 48 of 60 rows fit: share is 0.8 and shareAbove 49 / 60, about 0.817. The
                // minimum over all breaks lets the worst page decide.
                const auto next = std::upper_bound(starts.cbegin(), starts.cend(), row);
                if (next != starts.cbegin() && next != starts.cend()) {
                    const double rowsOnPage = *next - *(next - 1);
                    share = std::min(share, (row - *(next - 1)) / rowsOnPage);
                    shareAbove = std::min(shareAbove, (row - *(next - 1) + 1) / rowsOnPage);
                }
            }
            // For those shares the window is 80 to 82 per cent. 99 is the upper limit because 100
            // has already failed, and high is never below low, so at least one size is tried.
            const int low = std::clamp(static_cast<int>(100 * share), MinPrintScale, 99);
            const int high = std::clamp(static_cast<int>(std::ceil(100 * shareAbove)), low, 99);
            int percent = 0; // the largest size found to fit, none yet
            // Halving relies on a smaller size fitting whenever a larger one does. The range moves
            // up after a fit, so percent ends as the largest size that was seen to fit.
            for (int a = low, b = high; a <= b;) {
                const int middle = (a + b) / 2;
                if (overflows(middle).isEmpty()) {
                    percent = middle;
                    a = middle + 1;
                } else {
                    b = middle - 1;
                }
            }
            // The top of the window fitted, so the estimate may have been too low: go up one per
            // cent at a time until a size overflows or 99 is reached.
            if (percent == high) {
                while (percent < 99 && overflows(percent + 1).isEmpty())
                    ++percent;
            } else if (percent == 0) {
                // Nothing in the window fitted, so go down from its lower end. The decrement sits
                // in the condition, so the loop stops on the size just tested. At MinPrintScale it
                // ends without a further test, and the pages may then still overflow.
                percent = low;
                while (percent > MinPrintScale && !overflows(--percent).isEmpty()) {
                }
            }
            // Needed after the search because the last size tried may be one that failed.
            page->setPropertyValue("PageScale", uno::Any(static_cast<sal_Int16>(percent)));
        });
    }

    // ---- Block operations ----

    void insertRows(int row, int count) override
    {
        sheetCall([&] { rows()->insertByIndex(row - 1, count); });
    }
    void setValues(const CellBlock &block, const QList<QList<CellValue>> &values) override
    {
        sheetCall([&] {
            // The office takes the array only when its dimensions equal those of the range, so it
            // is sized by the block and not by the lists. Rows or cells that values lacks are
            // filled with a default CellValue.
            uno::Sequence<uno::Sequence<uno::Any>> data(block.rows);
            uno::Sequence<uno::Any> *rowsOut = data.getArray();
            for (int r = 0; r < block.rows; ++r) {
                rowsOut[r].realloc(block.cols);
                uno::Any *cells = rowsOut[r].getArray();
                for (int c = 0; c < block.cols; ++c)
                    cells[c] = toAny(values.value(r).value(c));
            }
            query<sheet::XCellRangeData>(range(block))->setDataArray(data);
        });
    }
    QList<QList<CellValue>> values(const CellBlock &block) override
    {
        return sheetCall([&] {
            const uno::Sequence<uno::Sequence<uno::Any>> data =
                query<sheet::XCellRangeData>(range(block))->getDataArray();
            QList<QList<CellValue>> values;
            for (const uno::Sequence<uno::Any> &row : data) {
                QList<CellValue> cells;
                for (const uno::Any &cell : row) {
                    double number = 0;
                    OUString text;
                    // A string doesn't convert to a double, so trying the number first tells the
                    // two apart. An empty string, which is how the office reports an empty cell
                    // here, ends as an empty CellValue.
                    if (cell >>= number)
                        cells.append(CellValue::ofNumber(number));
                    else if ((cell >>= text) && !text.isEmpty())
                        cells.append(CellValue::ofText(FromOUString(text)));
                    else
                        cells.append(CellValue::empty());
                }
                values.append(cells);
            }
            return values;
        });
    }
    void setFormat(const QList<CellBlock> &blocks, FormatProperty property, int value) override
    {
        // Without blocks there is nothing to format, and the office isn't called at all.
        if (blocks.isEmpty())
            return;
        sheetCall([&] {
            const auto [name, any] = propertyOf(property, value);
            // The document makes an empty collection of ranges; once the addresses are in it, one
            // property call formats them all, however many there are.
            uno::Reference<sheet::XSheetCellRangeContainer> ranges =
                query<sheet::XSheetCellRangeContainer>(
                    query<lang::XMultiServiceFactory>(document_)->createInstance(
                        "com.sun.star.sheet.SheetCellRanges"));
            uno::Sequence<table::CellRangeAddress> addresses(static_cast<sal_Int32>(blocks.size()));
            table::CellRangeAddress *a = addresses.getArray();
            // Asked once before the loop, since each address needs it and asking is a call into
            // the office.
            const sal_Int16 sheetIndex = sheetNumber();
            for (qsizetype i = 0; i < blocks.size(); ++i)
                a[i] = table::CellRangeAddress(sheetIndex, blocks[i].col - 1, blocks[i].row - 1,
                                               blocks[i].col + blocks[i].cols - 2,
                                               blocks[i].row + blocks[i].rows - 2);
            // False: the ranges are kept as given, not merged with neighbours. The ends of an
            // address are inclusive and count from 0, so a block at column 2 that is 3 wide covers
            // 1 to 3, that is 2 + 3 - 2.
            ranges->addRangeAddresses(addresses, false);
            query<beans::XPropertySet>(ranges)->setPropertyValue(name, any);
        });
    }
    void setCellBorders(const CellBlock &block, const CellBorders &lines) override
    {
        sheetCall([&] {
            // The valid flags of a new border are all false, and the office leaves a line alone
            // whose flag is not set. A line the caller didn't ask for therefore keeps what the
            // cells have.
            table::TableBorder2 border;
            auto put = [](const BorderLine &wanted, table::BorderLine2 &line, sal_Bool &valid) {
                if (!wanted.isSet())
                    return;
                line = completeLine(wanted);
                valid = true;
            };
            put(lines.left, border.LeftLine, border.IsLeftLineValid);
            put(lines.right, border.RightLine, border.IsRightLineValid);
            put(lines.top, border.TopLine, border.IsTopLineValid);
            put(lines.bottom, border.BottomLine, border.IsBottomLineValid);
            // The lines between the cells are the cells' own left and right, top and bottom.
            if (block.cols > 1)
                put(lines.left, border.VerticalLine, border.IsVerticalLineValid);
            if (block.rows > 1)
                put(lines.top, border.HorizontalLine, border.IsHorizontalLineValid);
            query<beans::XPropertySet>(range(block))
                ->setPropertyValue("TableBorder2", uno::Any(border));
        });
    }
    void setOptimalRowHeight(const CellBlock &block) override
    {
        sheetCall([&] {
            // Optimal height is a property of whole rows, so it also reaches cells of these rows
            // that lie outside the block.
            query<beans::XPropertySet>(query<table::XColumnRowRange>(range(block))->getRows())
                ->setPropertyValue("OptimalHeight", uno::Any(true));
        });
    }

  private:
    // A format property in the office's terms; the decimals of a number as a number format of
    // the document, with a point whatever the office's locale (as the program writes numbers).
    std::pair<OUString, uno::Any> propertyOf(FormatProperty property, int value)
    {
        if (property != FormatProperty::Decimals)
            return officeProperty(property, value);
        // The count becomes a format code: 0 gives "0", 1 gives "0.0", 2 gives "0.00". The limits
        // keep a negative or very large count from producing a senseless code.
        if (value < 0 || value > 10)
            unsupported("Decimals", value);
        const lang::Locale english("en", "US", "");
        const OUString code = ToOUString(value == 0 ? QStringLiteral("0")
                                                    : QStringLiteral("0.") + QString(value, u'0'));
        const uno::Reference<util::XNumberFormats> formats =
            query<util::XNumberFormatsSupplier>(document_)->getNumberFormats();
        // queryKey returns a negative key when the document has no such format. It is asked first
        // because adding a code that already exists is an error. Both calls must name the same
        // locale, since the locale decides how the point in the code is read.
        sal_Int32 key = formats->queryKey(code, english, false);
        if (key < 0)
            key = formats->addNew(code, english);
        return {"NumberFormat", uno::Any(key)};
    }
    // A call on the sheet. When the office answers only with a place in its sources, the user is
    // told in words what is wrong, as far as it can be found out.
    template <class Call> auto sheetCall(Call &&call) -> decltype(call())
    {
        // An Error raised inside the call, such as one from unsupported(), also passes here. Its
        // text is no source location, so it goes on unchanged while the document is open.
        try {
            return UnoCall(call);
        } catch (const Error &e) {
            // Asked first, because a closed window explains whatever the office said.
            // DocumentClosed works as a cleanup call, so it can still ask after the link has been
            // stopped.
            if (DocumentClosed(document_))
                throw ReportWindowClosedError();
            if (!IsSourceLocation(e.text()))
                throw;
            throw ExplainedError(isProtected()
                                     ? QStringLiteral("Лист отчёта защищён от изменений: снимите "
                                                      "защиту листа в шаблоне.")
                                     : QStringLiteral("LibreOffice не смог изменить лист отчёта."),
                                 e.text());
        }
    }
    bool isProtected()
    {
        // Runs while another error is being put into words, so an exception from the office must
        // not escape and take its place. When the office can't tell, the answer is false and the
        // user gets the general sentence.
        try {
            uno::Reference<util::XProtectable> protectable(sheet_, uno::UNO_QUERY);
            return protectable.is() && protectable->isProtected();
        } catch (const uno::Exception &) {
            return false;
        }
    }

    // This, range() and sheetNumber() call the office without any translation of errors; use them
    // inside sheetCall.
    uno::Reference<table::XTableRows> rows()
    {
        return Present(query<table::XColumnRowRange>(sheet_)->getRows());
    }
    void setOptimalColumnWidth(const CellBlock &block) override
    {
        sheetCall([&] {
            query<beans::XPropertySet>(
                Present(query<table::XColumnRowRange>(range(block))->getColumns()))
                ->setPropertyValue("OptimalWidth", uno::Any(true));
        });
    }
    void addColumnChart(const CellBlock &data, const CellBlock &place,
                        const QString &title) override
    {
        sheetCall([&] {
            // The block includes its heading row and first column: the two true arguments of
            // addNewByName make the office take the series names and the labels along the axis
            // from them.
            const table::CellRangeAddress address =
                query<sheet::XCellRangeAddressable>(range(data))->getRangeAddress();
            uno::Reference<beans::XPropertySet> cells = query<beans::XPropertySet>(range(place));
            awt::Point at;
            awt::Size size;
            // Position and Size of the cells come in the same unit the chart's rectangle takes,
            // hundredths of a millimetre, so the chart covers the place block as the columns stand
            // now. Column widths should be set before this call.
            cells->getPropertyValue("Position") >>= at;
            cells->getPropertyValue("Size") >>= size;
            uno::Reference<table::XTableCharts> charts =
                Present(query<table::XTableChartsSupplier>(sheet_)->getCharts());
            // Charts on a sheet are told apart by name; counting those already there makes the
            // first one "Диаграмма 1".
            const OUString name =
                "Диаграмма " + OUString::number(charts->getElementNames().getLength() + 1);
            // A new chart of a block is a column chart, a series per column of the block.
            charts->addNewByName(name, awt::Rectangle(at.X, at.Y, size.Width, size.Height),
                                 uno::Sequence<table::CellRangeAddress>(&address, 1), true, true);
            // addNewByName returns nothing, so the chart is fetched back by its name, and its
            // title and legend are set on the document embedded in it.
            uno::Reference<document::XEmbeddedObjectSupplier> embedded(charts->getByName(name),
                                                                       uno::UNO_QUERY_THROW);
            uno::Reference<chart::XChartDocument> chart(embedded->getEmbeddedObject(),
                                                        uno::UNO_QUERY_THROW);
            query<beans::XPropertySet>(chart)->setPropertyValue("HasMainTitle", uno::Any(true));
            query<beans::XPropertySet>(chart)->setPropertyValue("HasLegend", uno::Any(true));
            query<beans::XPropertySet>(Present(chart->getTitle()))
                ->setPropertyValue("String", uno::Any(ToOUString(title)));
        });
    }

    uno::Reference<table::XCellRange> range(const CellBlock &b)
    {
        // The last two arguments are inclusive ends: a block at row 3, column 1 with 5 rows and 4
        // columns is columns 0 to 3 and rows 2 to 6. An empty block would put the end before the
        // start.
        return Present(sheet_->getCellRangeByPosition(b.col - 1, b.row - 1, b.col + b.cols - 2,
                                                      b.row + b.rows - 2));
    }
    sal_Int16 sheetNumber()
    {
        // Read anew at each use, so it stays right if sheets were inserted or moved in between.
        return query<sheet::XCellRangeAddressable>(sheet_)->getRangeAddress().Sheet;
    }
    // One edge or inner line of the range, changed alone: the other lines stay as they are.
    template <class Change>
    void changeBorder(const CellBlock &block, int borderIndex, Change change)
    {
        sheetCall([&] {
            // The border is read first because change alters a line in place: applyLineStyle, for
            // one, keeps a width that is already there.
            uno::Reference<beans::XPropertySet> props = query<beans::XPropertySet>(range(block));
            table::TableBorder2 border;
            props->getPropertyValue("TableBorder2") >>= border;
            // What is written back is a second border with just the changed line marked valid.
            // Writing the one that was read would set its other lines anew on the whole range.
            table::TableBorder2 only;
            auto take = [&](table::BorderLine2 &line, table::BorderLine2 &out, sal_Bool &valid) {
                change(line);
                out = line;
                valid = true;
            };
            switch (borderIndex) {
            case Xl::EdgeLeft:
                take(border.LeftLine, only.LeftLine, only.IsLeftLineValid);
                break;
            case Xl::EdgeTop:
                take(border.TopLine, only.TopLine, only.IsTopLineValid);
                break;
            case Xl::EdgeBottom:
                take(border.BottomLine, only.BottomLine, only.IsBottomLineValid);
                break;
            case Xl::EdgeRight:
                take(border.RightLine, only.RightLine, only.IsRightLineValid);
                break;
            case Xl::InsideVertical:
                take(border.VerticalLine, only.VerticalLine, only.IsVerticalLineValid);
                break;
            case Xl::InsideHorizontal:
                take(border.HorizontalLine, only.HorizontalLine, only.IsHorizontalLineValid);
                break;
            default:
                // An unknown index throws before the property is set, so the sheet is not touched.
                unsupported("Borders", borderIndex);
            }
            props->setPropertyValue("TableBorder2", uno::Any(only));
        });
    }

    uno::Reference<sheet::XSpreadsheetDocument> document_;
    uno::Reference<sheet::XSpreadsheet> sheet_;
};

// A document opened by UnoApplication. It carries an "unfinished" title from openWorkbook until
// markFinished puts back finishedTitle_, so an export has to call markFinished as its last step on
// a report left open for the user.
class UnoWorkbook final : public Workbook {
  public:
    UnoWorkbook(uno::Reference<sheet::XSpreadsheetDocument> document, OUString finishedTitle)
        : document_(std::move(document)), finishedTitle_(std::move(finishedTitle))
    {
    }
    void markFinished() override
    {
        bookCall([&] { query<frame::XTitle>(document_)->setTitle(finishedTitle_); });
    }
    std::unique_ptr<Worksheet> worksheet(int index) override
    {
        // The index counts from 1; one outside the workbook makes the office throw, which arrives
        // as an Error.
        return bookCall([&] {
            uno::Reference<container::XIndexAccess> sheets =
                query<container::XIndexAccess>(Present(document_->getSheets()));
            return std::make_unique<UnoWorksheet>(
                document_, uno::Reference<sheet::XSpreadsheet>(sheets->getByIndex(index - 1),
                                                               uno::UNO_QUERY_THROW));
        });
    }
    std::unique_ptr<Worksheet> addWorksheet(const QString &name) override
    {
        return bookCall([&] {
            uno::Reference<sheet::XSpreadsheets> sheets = Present(document_->getSheets());
            // Inserting at the position equal to the number of sheets puts the new one last, so
            // the numbers of the existing sheets don't change.
            const sal_Int16 count =
                static_cast<sal_Int16>(query<container::XIndexAccess>(sheets)->getCount());
            sheets->insertNewByName(ToOUString(name), count);
            uno::Reference<sheet::XSpreadsheet> added(sheets->getByName(ToOUString(name)),
                                                      uno::UNO_QUERY_THROW);
            // Printed as the first sheet: its page, its head and foot with the page numbers.
            OUString pageStyle;
            query<beans::XPropertySet>(
                uno::Reference<sheet::XSpreadsheet>(
                    query<container::XIndexAccess>(sheets)->getByIndex(0), uno::UNO_QUERY_THROW))
                ->getPropertyValue("PageStyle") >>= pageStyle;
            query<beans::XPropertySet>(added)->setPropertyValue("PageStyle", uno::Any(pageStyle));
            return std::make_unique<UnoWorksheet>(document_, added);
        });
    }
    void store(const QString &path) override
    {
        // The ending of the path is checked before the office is called, so an unsupported file
        // type fails without touching the disk.
        const QString filter = ReportFileFilter(path);
        if (filter.isEmpty())
            throw Error(ReportFileProblem(path));
        const QString url =
            QUrl::fromLocalFile(QDir(path).absolutePath()).toString(QUrl::FullyEncoded);
        // The office writes a big report for minutes: the call may take the longer the more
        // rows the sheet has.
        const int rows = bookCall([&] {
            // Only the first sheet is measured, as the one that holds the item table.
            return lastUsedRow(uno::Reference<sheet::XSpreadsheet>(
                query<container::XIndexAccess>(Present(document_->getSheets()))->getByIndex(0),
                uno::UNO_QUERY_THROW));
        });
        // At 3 ms a row, 100000 rows give 300000 ms, five minutes more. The object is named so
        // that it lives until the end of the method; a temporary would be gone before the store
        // call starts. The product is taken in 64 bits.
        const OfficeLink::LongerCall longer(static_cast<qint64>(rows) * StoreMsPerRow);
        bookCall([&] {
            beans::PropertyValue args[2];
            args[0].Name = "FilterName";
            args[0].Value <<= ToOUString(filter);
            // Lets the office replace a file that already stands at the path. storeToURL writes a
            // copy and leaves the document's own location as it was.
            args[1].Name = "Overwrite";
            args[1].Value <<= true;
            query<frame::XStorable>(document_)->storeToURL(
                ToOUString(url), uno::Sequence<beans::PropertyValue>(args, 2));
        });
    }
    void close() override
    {
        // Made as a cleanup call, so a half-made workbook can be closed even after the link was
        // stopped. True hands the closing over to whoever objects to it at the moment, who must
        // then close the document later.
        UnoCall([&] { query<util::XCloseable>(document_)->close(true); }, OfficeCallScope::Cleanup);
    }
    const uno::Reference<sheet::XSpreadsheetDocument> &document() const { return document_; }

  private:
    // A call whose document the user closed under it says so.
    template <class Call> auto bookCall(Call &&call) -> decltype(call())
    {
        // Like sheetCall, but an office message that is a mere source location is passed on as it
        // is.
        try {
            return UnoCall(call);
        } catch (const Error &) {
            if (DocumentClosed(document_))
                throw ReportWindowClosedError();
            throw;
        }
    }

    uno::Reference<sheet::XSpreadsheetDocument> document_;
    OUString finishedTitle_; // the title the office gave the new workbook
};

// Answers every question of the office with its "abort" and keeps the text of the last one.
// Called on a thread of the bridge while the load waits.
class RefusingInteraction final : public cppu::WeakImplHelper1<task::XInteractionHandler> {
  public:
    // The request holds an exception that describes the question, and its message is kept for
    // openWorkbook to show if the load fails. The lock is needed because this runs on a thread of
    // the bridge while question() is called from the thread that loads.
    void SAL_CALL handle(const uno::Reference<task::XInteractionRequest> &request) override
    {
        uno::Exception asked;
        if (request->getRequest() >>= asked) {
            std::lock_guard lock(mutex_);
            question_ = FromOUString(asked.Message);
        }
        for (const uno::Reference<task::XInteractionContinuation> &answer :
             request->getContinuations()) {
            // Queried without throwing, since the other offered answers are not aborts. If no
            // abort is offered, none is chosen and the method just returns.
            const uno::Reference<task::XInteractionAbort> abort(answer, uno::UNO_QUERY);
            if (abort.is()) {
                abort->select();
                return;
            }
        }
    }
    QString question() const
    {
        std::lock_guard lock(mutex_);
        return question_;
    }

  private:
    mutable std::mutex mutex_;
    QString question_;
};

// Opens workbooks on the connected desktop and remembers their models, so that screen updating can
// be switched for all of them together. Visibility and updating are kept as state and applied to
// workbooks opened later.
class UnoApplication final : public SpreadsheetApplication {
  public:
    explicit UnoApplication(uno::Reference<frame::XDesktop2> desktop) : desktop_(std::move(desktop))
    {
    }
    ~UnoApplication() override
    {
        // A document left locked would never repaint again.
        try {
            // The catch takes everything because an exception that leaves a destructor ends the
            // program, and the office may already be gone.
            setScreenUpdating(true);
        } catch (...) {
        }
    }
    // Just stored: openWorkbook reads it to load hidden or not, so it must be set before opening
    // and doesn't change workbooks that are open.
    void setVisible(bool visible) override { visible_ = visible; }
    void setScreenUpdating(bool on) override
    {
        // Set before the calls into the office, so a workbook opened later follows the wish even
        // if one of them throws.
        updating_ = on;
        // Also after a stop: a document whose controllers stay locked never repaints again.
        UnoCall(
            [&] {
                // The office counts locks, and a second one would need a second unlock. The flag
                // of each model keeps them paired, so calling this twice with the same value does
                // nothing the second time.
                for (Model &model : models_) {
                    try {
                        if (!on && !model.locked)
                            model.model->lockControllers();
                        if (on && model.locked)
                            model.model->unlockControllers();
                    } catch (const lang::DisposedException &e) {
                        // A document the user has closed has nothing to repaint.
                        if (SaysBridgeGone(FromOUString(e.Message)))
                            throw;
                    }
                    // Also reached for a document the user closed, so it isn't tried again. When
                    // the bridge is gone the exception leaves before this line and the flag keeps
                    // its old value.
                    model.locked = !on;
                }
            },
            OfficeCallScope::Cleanup);
    }
    const uno::Reference<frame::XDesktop2> &desktop() const { return desktop_; }
    std::shared_ptr<Workbook> openWorkbook(const QString &path) override
    {
        const QString url =
            QUrl::fromLocalFile(QDir(path).absolutePath()).toString(QUrl::FullyEncoded);
        // The template is read as a workbook and nothing else: a file that is not one fails at
        // once, instead of the office asking how to import it, unseen when it has no windows.
        // Whatever the office would ask or show while loading is answered "abort" here, so
        // that a visible office shows no box of its own that the export would wait behind.
        const rtl::Reference<RefusingInteraction> refusing = new RefusingInteraction;
        beans::PropertyValue args[4];
        // As a template, the file is the pattern for a new untitled document, so the template
        // itself isn't opened for writing.
        args[0].Name = "AsTemplate";
        args[0].Value <<= true;
        args[1].Name = "Hidden";
        args[1].Value <<= !visible_;
        args[2].Name = "FilterName";
        args[2].Value <<= OUString("MS Excel 97");
        args[3].Name = "InteractionHandler";
        args[3].Value <<= uno::Reference<task::XInteractionHandler>(refusing.get());
        const QString cannotOpen = QStringLiteral("Не удаётся открыть книгу \"%1\"").arg(path);
        uno::Reference<sheet::XSpreadsheetDocument> document;
        try {
            // Waited for as every other office call: the job's bound ends a load that hangs.
            OfficeCallScope waiting;
            // A document that is no spreadsheet gives an empty reference here instead of an
            // exception; it is turned into an error further down. The load isn't run through
            // UnoCall because its errors have to name the path.
            document.set(
                desktop_->loadComponentFromURL(ToOUString(url), "_blank", 0,
                                               uno::Sequence<beans::PropertyValue>(args, 4)),
                uno::UNO_QUERY);
        } catch (const lang::DisposedException &e) {
            throw OfficeGoneError(FromOUString(e.Message));
        } catch (const uno::Exception &e) {
            // When the office asked something during the load, that question says more about the
            // cause than the exception that followed the abort, so it is preferred.
            const QString officeText = FromOUString(e.Message);
            if (SaysBridgeGone(officeText))
                throw OfficeGoneError(officeText);
            throw ExplainedError(cannotOpen + QStringLiteral(": это не книга Excel."),
                                 refusing->question().isEmpty() ? officeText
                                                                : refusing->question());
        }
        if (!document.is())
            throw Error(cannotOpen + QStringLiteral(": это не книга Excel."));
        // Until the report is finished its window says so: an export stopped half-way, even
        // right after the load, leaves a workbook that no one takes for a report.
        const OUString ownTitle = UnoCall(
            [&] {
                // Runs as a cleanup call, so a stop that arrives right after the load still leaves
                // the window marked as unfinished. The loaded title is returned for markFinished
                // to restore.
                const uno::Reference<frame::XTitle> title = query<frame::XTitle>(document);
                const OUString loadedTitle = title->getTitle();
                title->setTitle(loadedTitle + ToOUString(UnfinishedReportSuffix()));
                // Added as unlocked; if updating is off, the next call then locks this model and
                // skips those already locked.
                models_.push_back({query<frame::XModel>(document), false});
                if (!updating_)
                    setScreenUpdating(false);
                return loadedTitle;
            },
            OfficeCallScope::Cleanup);
        return UnoCall([&] {
            // Worksheets are reached by index later, so a workbook without any is refused here
            // with a message that names the template. The Error passes through UnoCall unchanged,
            // since that catches only the office's exceptions.
            if (Present(document->getSheets())->getElementNames().getLength() == 0)
                throw Error(QStringLiteral("В шаблоне \"%1\" нет ни одного листа").arg(path));
            return std::make_shared<UnoWorkbook>(document, ownTitle);
        });
    }

  private:
    // locked records whether this object holds a lock on the model's controllers, not whether
    // someone else does.
    struct Model {
        uno::Reference<frame::XModel> model;
        bool locked;
    };
    uno::Reference<frame::XDesktop2> desktop_;
    std::vector<Model> models_;
    bool visible_ = false;
    bool updating_ = true;
};

} // namespace

std::unique_ptr<SpreadsheetApplication>
MakeUnoApplication(const uno::Reference<frame::XDesktop2> &desktop)
{
    return std::make_unique<UnoApplication>(desktop);
}

uno::Reference<frame::XDesktop2> UnoDesktopOf(SpreadsheetApplication &application)
{
    // Throws for an application of another kind, so the caller never gets an empty desktop by
    // mistake.
    auto *uno = dynamic_cast<UnoApplication *>(&application);
    if (!uno)
        throw Error(QStringLiteral("Приложение не LibreOffice"));
    return uno->desktop();
}

bool IsSourceLocation(const QString &officeText)
{
    // The whole text must be the location: "at ./sc/source/x.cxx:4327." matches, with or without
    // the last point, while a message with words before the "at" doesn't and is shown as it is.
    // The pattern is compiled once, at the first call.
    static const QRegularExpression location(QStringLiteral("^\\s*at\\s+\\S+:\\d+[.:]?\\s*$"));
    return location.match(officeText).hasMatch();
}

OfficeFailure OfficeGoneError(const QString &officeText)
{
    // Borrows the wording of ExplainedError and carries it in an OfficeFailure, so that callers
    // can tell by the type that the office itself is gone.
    return OfficeFailure(
        ExplainedError(QStringLiteral("LibreOffice завершился во время экспорта."), officeText)
            .text());
}

Error ExplainedError(const QString &sentence, const QString &officeText)
{
    // A message of nothing but spaces counts as none, so the sentence isn't followed by an empty
    // quotation.
    if (officeText.trimmed().isEmpty())
        return Error(sentence);
    return Error(sentence + QStringLiteral(" Сообщение LibreOffice: ") + officeText.trimmed());
}

bool DocumentClosed(const uno::Reference<sheet::XSpreadsheetDocument> &document)
{
    // A closed document is disposed: whatever is asked of it says so. A bridge that went away
    // says so too, but in its own words, and then nothing can be known.
    OfficeCallScope cleanup(OfficeCallScope::Cleanup);
    try {
        const uno::Reference<frame::XModel> model(document, uno::UNO_QUERY);
        if (!model.is())
            return false;
        // The address itself isn't wanted; the call is there to make a closed document throw. When
        // it returns, the document is open.
        model->getURL();
        return false;
    } catch (const lang::DisposedException &e) {
        // The same exception type stands for a closed document and for a lost bridge, so the text
        // decides: with the bridge gone the answer is false and the caller keeps its original
        // error.
        return !SaysBridgeGone(FromOUString(e.Message));
    } catch (const uno::Exception &) {
        return false;
    }
}

Error ReportWindowClosedError()
{
    return Error(QStringLiteral("Отчёт не закончен: окно отчёта закрыто."));
}

CellValue UnoCellValue(const uno::Reference<table::XCell> &cell)
{
    // Formula cells fall under default with the texts, so a formula that shows 5 is read as the
    // text "5", not as a number.
    switch (Present(cell)->getType()) {
    case table::CellContentType_EMPTY:
        return CellValue::empty();
    case table::CellContentType_VALUE:
        return CellValue::ofNumber(cell->getValue());
    default:
        return CellValue::ofText(FromOUString(query<text::XText>(cell)->getString()));
    }
}

uno::Reference<sheet::XSpreadsheetDocument> UnoDocumentOf(Workbook &workbook)
{
    // As in UnoDesktopOf, a workbook of another implementation is refused with an Error.
    auto *uno = dynamic_cast<UnoWorkbook *>(&workbook);
    if (!uno)
        throw Error(QStringLiteral("Книга открыта не в LibreOffice"));
    return uno->document();
}
