/*
 * Splits at tabs through views, copying text only for the cells and key it hands out.
 */
#include "tablerow.h"

int SplitTableRow(const QString &line, RowCellArray &cells)
{
    const qsizetype keyEnd = line.indexOf(u'\t');
    QStringView rest = keyEnd < 0 ? QStringView() : QStringView(line).mid(keyEnd + 1);
    int cell = 0;
    // Runs at least once, so a line without cells gives one "нет" and index 0. "12\t\t5" gives
    // "нет", "5" and returns 1; a single closing tab adds no cell.
    do {
        const qsizetype tab = rest.indexOf(u'\t');
        const QStringView field = tab < 0 ? rest : rest.left(tab);
        cells[cell] = field.isEmpty() ? NoValue : field.left(CellLength).toString();
        rest = tab < 0 ? QStringView() : rest.mid(tab + 1);
        ++cell;
    } while (!rest.isEmpty() && cell < MaxRowCells);
    return cell - 1;
}

QStringView RowKeyView(const QString &line)
{
    const qsizetype tab = line.indexOf(u'\t');
    return (tab < 0 ? QStringView(line) : QStringView(line).left(tab)).left(MaxFieldLength);
}

QString RowKey(const QString &line)
{
    return RowKeyView(line).toString();
}
