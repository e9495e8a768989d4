/*
 * Converts field texts to numbers and volumes back to text. The readers store the parsed value
 * first and then judge it, so the output argument is changed even when a reason is returned;
 * callers must test the reason before using the value.
 */
#include "boardinputs.h"

#include <QLineEdit>

#include "common/floatops.h"
#include "common/numtext.h"

namespace BoardInputs {

QString readDimension(const QLineEdit *field, double &value)
{
    QString text = field->text();
    text.replace(u',', u'.');
    const DecimalParse parsed = ParseDecimal(text);
    value = parsed.value;
    if (!parsed.ok())
        return QStringLiteral("нужно число");
    // Written as a negation so that a NaN, for which every comparison is false, is refused as
    // well.
    if (!(value > 0))
        return QStringLiteral("нужно число больше нуля");
    return QString();
}

QString readCount(const QLineEdit *field, int32_t &value)
{
    const IntegerParse parsed = ParseInteger(field->text());
    value = parsed.value;
    if (!parsed.ok() || value < 1)
        return QStringLiteral("нужно целое число больше нуля");
    return QString();
}

void showVolume(QLineEdit *result, long double volume)
{
    result->setText(FormatFixed(StoreDouble(volume), 10, 6));
}

void showNoVolume(QLineEdit *result)
{
    result->setText(QStringLiteral("0"));
}

} // namespace BoardInputs
