// Fuzz target: the number texts. Every parse accepts exactly its grammar; every format keeps its
// width, is never cut, and reads back as the value it shows.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QRegularExpression>
#include <QString>

#include "common/errors.h"
#include "common/numtext.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool matches(const char *pattern, const QString &text)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    return re.match(text).hasMatch();
}

// Whether a text of the float grammar stands for a value beyond the long double range.
bool beyondExtendedRange(const QString &text)
{
    QString t = text.trimmed();
    if (t.endsWith(u'e') || t.endsWith(u'E') || t.endsWith(u'+') || t.endsWith(u'-'))
        t += u'0';
    t.replace(QStringLiteral(".e"), QStringLiteral(".0e"))
        .replace(QStringLiteral(".E"), QStringLiteral(".0E"));
    if (t.endsWith(u'.'))
        t += u'0';
    const QByteArray bytes = t.toLatin1();
    errno = 0;
    const long double v = std::strtold(bytes.constData(), nullptr);
    return errno == ERANGE && std::fabs(v) > 1;
}

void parses(const QString &text)
{
    // Blanks, a sign, digits with at most one point, an exponent with digits; something after
    // the sign.
    bool decimalOk = false;
    try {
        decimalOk = ParseDecimal(text).ok();
    } catch (const Error &) {
        decimalOk = true; // a valid text beyond the double range: an overflow, not a misfit
    }
    check(decimalOk == matches(R"( *[+-]?(?=[0-9.eE])[0-9]*\.?[0-9]*([eE][+-]?[0-9]+)?)", text));

    // A digit or the point in the mantissa, exponent digits optional, trailing blanks.
    bool floatOk = true;
    try {
        ParseFloat(text);
    } catch (const Error &e) {
        floatOk = !e.text().endsWith(QStringLiteral("is not a valid floating point value"));
    }
    // It also refuses a value beyond what the extended intermediates hold.
    const bool floatGrammar =
        matches(R"( *[+-]?([0-9]+\.?[0-9]*|\.[0-9]*)([eE][+-]?[0-9]*)? *)", text);
    check(floatOk == (floatGrammar && !beyondExtendedRange(text)));

    // Decimal digits within 32 bits, or a hexadecimal prefix with one to eight digits.
    const IntegerParse integer = ParseInteger(text);
    const bool decimal = matches(R"( *[+-]?[0-9]+)", text);
    const bool hex = matches(R"( *[+-]?(\$|0?[xX])[0-9a-fA-F]{1,8})", text);
    if (integer.ok())
        check(decimal || hex);
    if (decimal) {
        const QString digits = text.trimmed();
        const double value = digits.toDouble();
        check(integer.ok() == (value >= -2147483648.0 && value <= 2147483647.0));
        if (integer.ok())
            check(integer.value == static_cast<int32_t>(value));
    }
}

void formats(double value, int width, int decimals, int64_t whole)
{
    const QString fixed = FormatFixed(value, width, decimals);
    check(fixed.size() >= std::min(width, 255));
    if (std::isfinite(value)) {
        const QString digits = fixed.trimmed();
        check(digits == fixed.mid(fixed.size() - digits.size())); // blanks only on the left
        const DecimalParse back = ParseDecimal(digits);
        check(back.ok());
        const qsizetype point = digits.indexOf(u'.');
        check(decimals == 0 ? point < 0 : digits.size() - point - 1 == decimals);
        // Never cut: the text is the value rounded at the decimal, from its expansion to 17
        // decimal places (below 10) or 18 significant digits.
        const double step = std::pow(10.0, -std::min(decimals, 300));
        check(std::fabs(back.value - value) <= step / 2 + 1e-17 + std::fabs(value) * 1e-15);
        check(std::signbit(back.value) == std::signbit(value) || back.value == 0);

        const QString general = FormatGeneral(value);
        check(general.size() <= 24);
        try {
            const double read = ParseFloat(general);
            check(std::fabs(read - value) <= std::fabs(value) * 1e-14 + 1e-300);
        } catch (const Error &) {
            // Fifteen digits rounded up can lie beyond the largest double.
            check(std::fabs(value) > 1.797693134862315e308);
        }
    } else {
        check(fixed.trimmed() == QStringLiteral("+Inf") ||
              fixed.trimmed() == QStringLiteral("-Inf") ||
              fixed.trimmed() == QStringLiteral("Nan"));
    }

    const QString integer = FormatInteger(whole, width);
    check(integer.size() >= width);
    check(integer.trimmed() == QString::number(whole));

    if (std::isfinite(value) && std::fabs(value) < 1e15)
        check(std::isfinite(RoundDecimal(value, decimals % 16)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    parses(QString::fromLatin1(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (size >= 18) {
        double value;
        int64_t whole;
        std::memcpy(&value, data, sizeof value);
        std::memcpy(&whole, data + 8, sizeof whole);
        formats(value, data[16] % 64, data[17], whole);
    }
    return 0;
}
