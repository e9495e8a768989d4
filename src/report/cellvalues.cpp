#include "cellvalues.h"

#include <QRegularExpression>

#include "common/numtext.h"

CellValue DataValue(const QString &text)
{
    static const QRegularExpression plainDecimal(
        QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+) *$"));
    if (plainDecimal.match(text).hasMatch())
        return CellValue::ofNumber(ParseFloat(text));
    return CellValue::ofText(text);
}

QString CellText(const CellValue &value)
{
    switch (value.kind) {
    case CellValue::Number:
        return FormatGeneral(value.number);
    case CellValue::Text:
        return value.text;
    case CellValue::Empty:
        break;
    }
    return QString();
}

double CellNumber(const CellValue &value)
{
    return value.kind == CellValue::Number ? value.number : 0;
}
