#include "cellvalues.h"

#include "common/numtext.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Blanks, a sign, then digits with at most one point and at least one digit (before or after
// the point), then blanks: nothing else, no exponent, no other digits than 0–9.
bool isPlainDecimal(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        if (isAsciiDigit(text[i]))
            digits = true;
        else if (text[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    while (i < n && text[i] == u' ')
        ++i;
    return digits && i == n;
}

} // namespace

CellValue DataValue(const QString &text)
{
    if (isPlainDecimal(text))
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
