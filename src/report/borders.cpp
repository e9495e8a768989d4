#include "borders.h"

namespace {

void thinLine(Worksheet &sheet, const CellBlock &range, int borderIndex)
{
    sheet.setBorder(range, borderIndex, BorderProperty::LineStyle, Xl::Continuous);
    sheet.setBorder(range, borderIndex, BorderProperty::Weight, Xl::Thin);
    sheet.setBorder(range, borderIndex, BorderProperty::ColorIndex, Xl::ColorIndexAutomatic);
}

} // namespace

void DrawRangeBorders(Worksheet &sheet, const CellBlock &range, bool inner)
{
    for (int edge : {Xl::EdgeLeft, Xl::EdgeTop, Xl::EdgeBottom, Xl::EdgeRight})
        thinLine(sheet, range, edge);
    if (!inner)
        return;
    // An inside line of a single column or row does not exist and is never addressed.
    if (sheet.columnCount(range) > 1)
        thinLine(sheet, range, Xl::InsideVertical);
    if (sheet.rowCount(range) > 1)
        thinLine(sheet, range, Xl::InsideHorizontal);
}
