#include "boardinputs.h"

#include <QLineEdit>

#include "common/floatops.h"
#include "common/numtext.h"

namespace BoardInputs {

namespace {

bool notExactlyZero(const QLineEdit *field)
{
    return !field->text().isEmpty() && field->text() != QStringLiteral("0");
}

} // namespace

bool readDimension(const QLineEdit *field, double &value)
{
    const DecimalParse parsed = ParseDecimal(field->text());
    value = parsed.value;
    return parsed.ok() && notExactlyZero(field);
}

bool readCount(const QLineEdit *field, int32_t &value)
{
    const IntegerParse parsed = ParseInteger(field->text());
    value = parsed.value;
    return parsed.ok() && notExactlyZero(field);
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
