/*
 * Reads a spreadsheet back from a running office through UNO, so that its values, looks, charts
 * and page settings can be compared with what was expected. The document comes either from a
 * workbook that is already open or from a file loaded without a window; both ways select the first
 * sheet. The cell, row, chart and page reads go to the selected sheet until useSheet() selects
 * another, while the title and the modified state belong to the document. Callers count rows,
 * columns and sheets from 1 and UNO counts from 0, so the shift is made here. close() comes last,
 * since the reads need a live document.
 */
#include "reportreader.h"
#include "unoapplication.h"
#include "unotypes.h"

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart/XChartDataArray.hpp>
#include <com/sun/star/chart/XChartDocument.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableCharts.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QUrl>

using namespace css;

// What the methods share: the open document and the sheet they read. Both are counted UNO
// references, so changing the sheet leaves the document as it is.
struct ReportReader::Private {
    uno::Reference<sheet::XSpreadsheetDocument> document;
    uno::Reference<sheet::XSpreadsheet> sheet;
};

ReportReader::ReportReader(const std::shared_ptr<Workbook> &workbook) : d(new Private)
{
    UnoCall([&] {
        d->document = UnoDocumentOf(*workbook);
        // The sheets come as a collection found by name; taking one by its position needs its
        // index interface, and UNO_QUERY_THROW raises instead of leaving an empty reference.
        uno::Reference<container::XIndexAccess> sheets(d->document->getSheets(),
                                                       uno::UNO_QUERY_THROW);
        d->sheet.set(sheets->getByIndex(0), uno::UNO_QUERY_THROW);
    });
}

ReportReader::ReportReader(SpreadsheetApplication &office, const QString &path) : d(new Private)
{
    UnoCall([&] {
        // With Hidden set the file is loaded without a window of its own.
        beans::PropertyValue hidden;
        hidden.Name = "Hidden";
        hidden.Value <<= true;
        // The path goes as a fully encoded file URL, so spaces and Cyrillic letters in it arrive
        // percent-encoded. "_blank" asks for a new frame, which leaves documents already open in
        // theirs. A file that loads as something other than a spreadsheet fails the query and
        // raises here.
        d->document.set(UnoDesktopOf(office)->loadComponentFromURL(
                            ToOUString(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)),
                            "_blank", 0, uno::Sequence<beans::PropertyValue>(&hidden, 1)),
                        uno::UNO_QUERY_THROW);
        uno::Reference<container::XIndexAccess> sheets(d->document->getSheets(),
                                                       uno::UNO_QUERY_THROW);
        d->sheet.set(sheets->getByIndex(0), uno::UNO_QUERY_THROW);
    });
}

// Letting the reader go does not close the document: that takes close().
ReportReader::~ReportReader() = default;

QStringList ReportReader::sheetNames() const
{
    return UnoCall([&] {
        QStringList names;
        for (const rtl::OUString &name : d->document->getSheets()->getElementNames())
            names.append(FromOUString(name));
        return names;
    });
}

// Selects the sheet by its number from 1: useSheet(2) takes index 1. A number out of range raises
// before the assignment, so the sheet selected earlier stays.
void ReportReader::useSheet(int index)
{
    UnoCall([&] {
        uno::Reference<container::XIndexAccess> sheets(d->document->getSheets(),
                                                       uno::UNO_QUERY_THROW);
        d->sheet.set(sheets->getByIndex(index - 1), uno::UNO_QUERY_THROW);
    });
}

// Reads the charts of the selected sheet from their data, not from their drawing.
QList<ReportReader::Chart> ReportReader::charts() const
{
    return UnoCall([&] {
        QList<Chart> found;
        uno::Reference<table::XTableCharts> charts =
            uno::Reference<table::XTableChartsSupplier>(d->sheet, uno::UNO_QUERY_THROW)
                ->getCharts();
        for (const rtl::OUString &name : charts->getElementNames()) {
            // The table's chart is just a holder; the title and the data belong to the chart
            // document embedded in it.
            uno::Reference<document::XEmbeddedObjectSupplier> embedded(charts->getByName(name),
                                                                       uno::UNO_QUERY_THROW);
            uno::Reference<chart::XChartDocument> document(embedded->getEmbeddedObject(),
                                                           uno::UNO_QUERY_THROW);
            Chart chart;
            rtl::OUString title;
            // The title is an object of its own with its text in the property "String"; were that
            // no string, the extraction would leave the title empty.
            uno::Reference<beans::XPropertySet>(document->getTitle(), uno::UNO_QUERY_THROW)
                ->getPropertyValue("String") >>= title;
            chart.title = FromOUString(title);
            // The data array is a table with a column per series and a row per category. So
            // values[1][0] is the value of the second category in the first series.
            uno::Reference<chart::XChartDataArray> data(document->getData(), uno::UNO_QUERY_THROW);
            for (const rtl::OUString &series : data->getColumnDescriptions())
                chart.series.append(FromOUString(series));
            for (const rtl::OUString &category : data->getRowDescriptions())
                chart.categories.append(FromOUString(category));
            for (const uno::Sequence<double> &row : data->getData()) {
                chart.values.append(QList<double>());
                for (double value : row)
                    chart.values.back().append(value);
            }
            found.append(chart);
        }
        return found;
    });
}

QString ReportReader::sheetName() const
{
    return UnoCall([&] {
        return FromOUString(
            uno::Reference<container::XNamed>(d->sheet, uno::UNO_QUERY_THROW)->getName());
    });
}

// UNO takes the column first, the reverse of the parameters here: value(2, 3) asks for position
// (2, 1), the cell C2.
CellValue ReportReader::value(int row, int col) const
{
    return UnoCall([&] { return UnoCellValue(d->sheet->getCellByPosition(col - 1, row - 1)); });
}

namespace {

// The properties a look is made of, in the order lookOf reads them; asked of a cell at once.
uno::Sequence<rtl::OUString> lookProperties()
{
    const rtl::OUString names[] = {
        "CharWeight",    "CharHeight",  "HoriJustify", "VertJustify", "IsCellBackgroundTransparent",
        "CellBackColor", "TableBorder2"};
    // The sequence copies the names, so it outlives the local array.
    return uno::Sequence<rtl::OUString>(names, std::size(names));
}

// Each variable gets a default before its extraction, because >>= leaves it untouched when the
// property holds another type or nothing.
CellLook lookOf(const uno::Reference<table::XCell> &cell)
{
    uno::Reference<beans::XMultiPropertySet> props(cell, uno::UNO_QUERY_THROW);
    // One request brings the seven properties together; asking for them singly would cost a call
    // to the office for each, for each cell of a block.
    const uno::Sequence<uno::Any> values = props->getPropertyValues(lookProperties());
    CellLook look;
    float weight = 0;
    values[0] >>= weight;
    // Weights above BOLD, such as BLACK, count as bold too.
    look.bold = weight >= awt::FontWeight::BOLD;
    float height = 0;
    values[1] >>= height;
    look.fontSize = height;
    table::CellHoriJustify hori = table::CellHoriJustify_STANDARD;
    values[2] >>= hori;
    look.centredHorizontally = hori == table::CellHoriJustify_CENTER;
    // Unlike the horizontal justification, which is an enum, the vertical one is a plain integer
    // from a group of constants; extracting it into an enum would fail.
    sal_Int32 vert = 0;
    values[3] >>= vert;
    look.centredVertically = vert == table::CellVertJustify2::CENTER;
    bool transparent = true;
    values[4] >>= transparent;
    sal_Int32 color = -1;
    values[5] >>= color;
    // -1 stands for no fill. A cell filled with white keeps its colour 16777215, so the two stay
    // apart.
    look.backColor = transparent ? -1 : color;
    table::TableBorder2 border;
    values[6] >>= border;
    // Line widths are in hundredths of a millimetre; 0 means no line on that side.
    look.left = border.LeftLine.LineWidth;
    look.top = border.TopLine.LineWidth;
    look.right = border.RightLine.LineWidth;
    look.bottom = border.BottomLine.LineWidth;
    return look;
}

} // namespace

CellLook ReportReader::look(int row, int col) const
{
    return UnoCall([&] { return lookOf(d->sheet->getCellByPosition(col - 1, row - 1)); });
}

// Reads whole rows from column A to lastCol, fetching values and formulas in bulk. The lists in
// the result count from 0: with firstRow 5, values[2][0] is the cell A7. firstRow must not lie
// below lastRow.
ReportReader::Block ReportReader::block(int firstRow, int lastRow, int lastCol) const
{
    Block block;
    block.firstRow = firstRow;
    UnoCall([&] {
        // Left, top, right, bottom, both ends included: block(5, 7, 3) asks for (0, 4, 2, 6),
        // which is A5:C7.
        const uno::Reference<table::XCellRange> range =
            d->sheet->getCellRangeByPosition(0, firstRow - 1, lastCol - 1, lastRow - 1);
        // The data array gives a number for a number and a text for a text (empty for an empty
        // cell); a cell with a formula is asked on its own, as value() asks it.
        const uno::Sequence<uno::Sequence<uno::Any>> data =
            uno::Reference<sheet::XCellRangeData>(range, uno::UNO_QUERY_THROW)->getDataArray();
        const uno::Sequence<uno::Sequence<rtl::OUString>> formulas =
            uno::Reference<sheet::XCellRangeFormula>(range, uno::UNO_QUERY_THROW)
                ->getFormulaArray();
        // Rows are taken from the sheet, not from the range, so their index below starts at
        // firstRow - 1.
        uno::Reference<table::XColumnRowRange> columnsAndRows(d->sheet, uno::UNO_QUERY_THROW);
        uno::Reference<container::XIndexAccess> rows(columnsAndRows->getRows(),
                                                     uno::UNO_QUERY_THROW);
        for (int r = 0; r <= lastRow - firstRow; ++r) {
            QList<CellValue> values;
            QList<CellLook> looks;
            for (int c = 0; c < lastCol; ++c) {
                // Positions inside the range count from its own corner, so r is not shifted by
                // firstRow here.
                const uno::Reference<table::XCell> cell = range->getCellByPosition(c, r);
                double number = 0;
                rtl::OUString text;
                // Formulas are sorted out first: the data array holds their results, which would
                // otherwise pass for plain numbers or texts. A text then fails the extraction into
                // a number and falls through to the next branch.
                if (formulas[r][c].startsWith("="))
                    values.append(UnoCellValue(cell));
                else if (data[r][c] >>= number)
                    values.append(CellValue::ofNumber(number));
                else if ((data[r][c] >>= text) && !text.isEmpty())
                    values.append(CellValue::ofText(FromOUString(text)));
                else
                    values.append(CellValue::empty()); // the office keeps no empty text
                looks.append(lookOf(cell));
            }
            block.values.append(values);
            block.looks.append(looks);
            uno::Reference<beans::XPropertySet> props(rows->getByIndex(firstRow - 1 + r),
                                                      uno::UNO_QUERY_THROW);
            sal_Int32 height = 0;
            props->getPropertyValue("Height") >>= height;
            // The height comes in hundredths of a millimetre, 2540 to the inch, and leaves in
            // points, 72 to the inch, rounded to a tenth: 529 gives 14.995 and so 15.0. The
            // rounding absorbs the office's whole units.
            block.heights.append(std::round(height * 72.0 / 2540.0 * 10) / 10);
        }
    });
    return block;
}

// Gives the height in points to a tenth, by the same conversion as block(), so the two can be
// compared: 450 gives 12.756 and so 12.8.
double ReportReader::rowHeight(int row) const
{
    return UnoCall([&] {
        uno::Reference<table::XColumnRowRange> range(d->sheet, uno::UNO_QUERY_THROW);
        uno::Reference<container::XIndexAccess> rows(range->getRows(), uno::UNO_QUERY_THROW);
        uno::Reference<beans::XPropertySet> props(rows->getByIndex(row - 1), uno::UNO_QUERY_THROW);
        sal_Int32 height = 0;
        props->getPropertyValue("Height") >>= height;
        return std::round(height * 72.0 / 2540.0 * 10) / 10;
    });
}

// Tells of breaks set by hand; one the office places itself where a page is full gives false.
bool ReportReader::pageBreakBefore(int row) const
{
    return UnoCall([&] {
        uno::Reference<table::XColumnRowRange> range(d->sheet, uno::UNO_QUERY_THROW);
        uno::Reference<container::XIndexAccess> rows(range->getRows(), uno::UNO_QUERY_THROW);
        uno::Reference<beans::XPropertySet> props(rows->getByIndex(row - 1), uno::UNO_QUERY_THROW);
        bool manual = false;
        props->getPropertyValue("IsManualPageBreak") >>= manual;
        return manual;
    });
}

// The scale is not kept in the sheet: the sheet names its page style, and the style of that name
// in the document holds the scale in percent.
int ReportReader::pageScale() const
{
    return UnoCall([&] {
        rtl::OUString style;
        uno::Reference<beans::XPropertySet>(d->sheet, uno::UNO_QUERY_THROW)
            ->getPropertyValue("PageStyle") >>= style;
        uno::Reference<style::XStyleFamiliesSupplier> families(d->document, uno::UNO_QUERY_THROW);
        uno::Reference<container::XNameAccess> pageStyles(
            families->getStyleFamilies()->getByName("PageStyles"), uno::UNO_QUERY_THROW);
        uno::Reference<beans::XPropertySet> page(pageStyles->getByName(style),
                                                 uno::UNO_QUERY_THROW);
        // The property is a 16-bit integer, and the variable is of the same width.
        sal_Int16 scale = 0;
        page->getPropertyValue("PageScale") >>= scale;
        return static_cast<int>(scale);
    });
}

int ReportReader::lastUsedRow() const
{
    return UnoCall([&] {
        uno::Reference<sheet::XSheetCellCursor> cursor = d->sheet->createCursor();
        uno::Reference<sheet::XUsedAreaCursor> used(cursor, uno::UNO_QUERY_THROW);
        // The cursor starts over the whole sheet; false makes it shrink to the last used cell
        // instead of stretching to it. Both references are the same cursor, so the move shows in
        // the address read next.
        used->gotoEndOfUsedArea(false);
        uno::Reference<sheet::XCellRangeAddressable> address(cursor, uno::UNO_QUERY_THROW);
        // EndRow counts from 0: 11 means row 12.
        return static_cast<int>(address->getRangeAddress().EndRow) + 1;
    });
}

// True for a document that has unsaved changes and has no file location yet.
bool ReportReader::modifiedAndUntitled() const
{
    return UnoCall([&] {
        uno::Reference<util::XModifiable> modifiable(d->document, uno::UNO_QUERY_THROW);
        uno::Reference<frame::XStorable> storable(d->document, uno::UNO_QUERY_THROW);
        return modifiable->isModified() && !storable->hasLocation();
    });
}

QString ReportReader::title() const
{
    return UnoCall([&] {
        return FromOUString(
            uno::Reference<frame::XTitle>(d->document, uno::UNO_QUERY_THROW)->getTitle());
    });
}

// Lists the titles of the documents open in the office and closes those whose title has the given
// ending. The closed ones are still in the list, as the title is taken before the closing.
QStringList ReportReader::documentTitles(SpreadsheetApplication &office,
                                         const QString &closeEndingWith)
{
    return UnoCall([&] {
        QStringList titles;
        const uno::Reference<container::XEnumeration> documents =
            UnoDesktopOf(office)->getComponents()->createEnumeration();
        while (documents->hasMoreElements()) {
            // The desktop's components need not have a title; the query without a throw gives an
            // empty reference for those, and they are passed over.
            const uno::Reference<frame::XTitle> title(documents->nextElement(), uno::UNO_QUERY);
            if (!title.is())
                continue;
            titles.append(FromOUString(title->getTitle()));
            // Every string ends with the empty one, so without the first test an empty ending
            // would close the titled documents one after another.
            if (!closeEndingWith.isEmpty() && titles.last().endsWith(closeEndingWith)) {
                // The changes are dropped first, so that the document does not count as unsaved
                // when it closes.
                uno::Reference<util::XModifiable>(title, uno::UNO_QUERY_THROW)->setModified(false);
                // With true, whoever objects to the closing takes over the duty to close the
                // document later; the objection itself still comes as an exception.
                uno::Reference<util::XCloseable>(title, uno::UNO_QUERY_THROW)->close(true);
            }
        }
        return titles;
    });
}

// While a document's controllers are locked its views are not refreshed, and that lock is what is
// read here.
bool ReportReader::screenUpdatingOff() const
{
    return UnoCall([&] {
        return uno::Reference<frame::XModel>(d->document, uno::UNO_QUERY_THROW)
            ->hasControllersLocked();
    });
}

// Closes the document without saving, its changes given up beforehand. The references stay set but
// lead to a closed document, so no read may follow.
void ReportReader::close()
{
    UnoCall([&] {
        uno::Reference<util::XModifiable>(d->document, uno::UNO_QUERY_THROW)->setModified(false);
        uno::Reference<util::XCloseable>(d->document, uno::UNO_QUERY_THROW)->close(true);
    });
}
