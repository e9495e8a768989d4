/*
 * Converts numbers to text and back, with the point as the decimal sign whatever the locale.
 * ParseDecimal and ParseFloat share one path: scanDecimal splits the text into digits and
 * exponent, composeValue builds an extended value, and StoreDouble narrows it. They differ in
 * strictness and in how they report a bad text: the first returns a position, the second throws.
 * ParseInteger scans for itself. The formatters take decimal digits from std::to_chars and round
 * those digits half up, while RoundDecimal rounds the binary value.
 */
#include "numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "errors.h"
#include "floatops.h"

namespace {

// Decimal exponents this far from zero read as infinity or zero without further ado.
constexpr long long HugeExponent = 5120;
// Bounds an exponent while it is being read: one more step of e * 10 + 9 from here still fits a
// long long, however many digits the text has.
constexpr long long ExponentCap = 1'000'000'000;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexDigit(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

bool isBlank(QChar c)
{
    return c == u' ';
}

// The parts of a decimal number text as far as they were read.
struct Scanned {
    // The value is these digits as a whole number times 10^(exponent - fracDigits). An errorPos of
    // 0 means the text was read to its end; otherwise it is the 1-based position of the failure,
    // and the digits read before it stay here.
    std::string digits; // mantissa digits, point removed
    int fracDigits = 0; // how many of them stood after the point
    long long exponent = 0;
    bool negative = false;
    int errorPos = 0;
};

// value = digits × 10^exp10 in extended precision; `outOfRange` when beyond the extended range.
long double composeValue(const std::string &digits, long long exp10, bool &outOfRange)
{
    outOfRange = false;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    // Up to 19 digits and a power of ten that extended holds exactly: one correctly rounded
    // operation gives the same value as the general conversion below, much sooner.
    const std::size_t significant = digits.size() - first;
    // Nineteen digits stay below 2^64, so m cannot overflow, and 10^27 is exact in a 64-bit
    // mantissa because 5^27 is below 2^63. A negative exponent divides by the exact power, as a
    // power such as 0.1 would itself be rounded: "2.5" arrives as "25" with exponent -1 and
    // becomes 25 / 10.
    if (significant <= 19 && exp10 >= -27 && exp10 <= 27) {
        unsigned long long m = 0;
        for (std::size_t i = first; i < digits.size(); ++i)
            m = m * 10 + static_cast<unsigned>(digits[i] - '0');
        long double power = 1;
        for (long long i = 0; i < (exp10 < 0 ? -exp10 : exp10); ++i)
            power *= 10;
        return exp10 < 0 ? static_cast<long double>(m) / power
                         : static_cast<long double>(m) * power;
    }
    std::string text = digits.substr(first) + 'e' + std::to_string(exp10);
    long double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow with the same code and leaves the value alone,
        // so the decimal magnitude tells them apart: "1" with exponent 5000 gives 5001, an
        // overflow; with -5000 it gives -4999, which reads as zero.
        const long long magnitude = static_cast<long long>(digits.size() - first) + exp10;
        if (magnitude > 0) {
            outOfRange = true;
            return HUGE_VALL;
        }
        return 0;
    }
    return value;
}

long long combinedExponent(const Scanned &s)
{
    // Each digit after the point lowers the exponent by one: "1.25e3" has digits "125", two of
    // them fractional, so the exponent is 3 - 2 = 1 and the value 125 × 10.
    return std::clamp(s.exponent - s.fracDigits, -ExponentCap, ExponentCap);
}

// Reads an exponent's digits from position i on; returns the position after them.
qsizetype readExponentDigits(const QString &text, qsizetype i, bool negative, long long &exponent)
{
    long long e = 0;
    while (i < text.size() && isDigit(text[i])) {
        // The cap stops the growth but not the loop, so the rest of a very long exponent is still
        // consumed and the returned position is right.
        e = std::min(e * 10 + (text[i].unicode() - u'0'), ExponentCap);
        ++i;
    }
    exponent = negative ? -e : e;
    return i;
}

// The grammar shared by ParseDecimal and ParseFloat. `lenientTail` selects ParseFloat's rules:
// exponent digits may be absent and trailing blanks are allowed; the mantissa then needs a digit
// or the point.
Scanned scanDecimal(const QString &text, bool lenientTail)
{
    Scanned s;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto failAt = [&](qsizetype pos) {
        // Positions count from 1, and a failure at the end of the text gives its length plus one:
        // an empty text fails at 1.
        s.errorPos = static_cast<int>(pos) + 1;
        return s;
    };
    while (i < n && isBlank(text[i]))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        s.negative = text[i] == u'-';
        ++i;
    }
    if (i >= n)
        return failAt(n);
    bool point = false;
    for (; i < n; ++i) {
        if (isDigit(text[i])) {
            s.digits += static_cast<char>(text[i].unicode());
            if (point)
                ++s.fracDigits;
        } else if (text[i] == u'.' && !point) {
            point = true;
        } else {
            // A second point ends the mantissa like any foreign character; "1.2.3" then fails at
            // position 4.
            break;
        }
    }
    if (lenientTail && s.digits.empty() && !point)
        return failAt(i);
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        const qsizetype start = i;
        i = readExponentDigits(text, i, expNegative, s.exponent);
        // "1e" fails here at position 3 under the strict rules; under the lenient ones the
        // exponent stays 0 and the text reads as 1.
        if (i == start && !lenientTail)
            return failAt(i);
    }
    if (lenientTail)
        while (i < n && isBlank(text[i]))
            ++i;
    if (i < n)
        return failAt(i);
    return s;
}

double wholeNumberOf(const std::string &digits)
{
    bool outOfRange = false;
    // Only the digits count here, without point or sign, so a failed "1.5x" yields 15. The plain
    // cast makes a value beyond the double range infinite, where StoreDouble would throw.
    const long double v = composeValue(digits, 0, outOfRange);
    return outOfRange || v > static_cast<long double>(HUGE_VAL) ? HUGE_VAL : static_cast<double>(v);
}

// Keeps the first `keep` digits (keep may be 0 or negative) and rounds half up on the next one.
// Returns the kept digits as a whole number's digit string (possibly one digit longer on carry).
std::string roundHalfUp(std::string digits, int keep)
{
    if (keep < 0)
        return "0";
    // Pads to one digit more than is kept, so that digits[keep] below exists.
    if (static_cast<int>(digits.size()) <= keep)
        digits.append(keep + 1 - digits.size(), '0');
    const bool up = digits[keep] >= '5';
    std::string kept = digits.substr(0, keep);
    if (up) {
        // The carry runs left through the nines: "1996" kept to 3 digits becomes "200". If it runs
        // off the front, a 1 is put there, so "9996" becomes "1000", and the caller must then
        // adjust its exponent.
        int k = keep - 1;
        while (k >= 0 && kept[k] == '9')
            kept[k--] = '0';
        if (k < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[k];
    }
    return kept.empty() ? "0" : kept;
}

QString padLeft(const QString &text, int width)
{
    // The width is capped at 255, but a text already longer than the width is returned whole,
    // never cut.
    width = std::min(width, 255);
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

QString specialText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("+Inf");
}

} // namespace

DecimalParse ParseDecimal(const QString &text)
{
    const Scanned s = scanDecimal(text, false);
    DecimalParse result;
    // A malformed text does not throw: the caller gets the position and the value of the digits
    // read before it.
    if (s.errorPos != 0) {
        result.errorPos = s.errorPos;
        result.value = wholeNumberOf(s.digits);
        return result;
    }
    const long long exp10 = combinedExponent(s);
    // The search also finds nothing in an empty string, so a mantissa without digits counts as
    // zero. Testing this first keeps "0e9999" from becoming infinite.
    const bool zeroMantissa = s.digits.find_first_not_of('0') == std::string::npos;
    long double value = 0;
    if (zeroMantissa || exp10 <= -HugeExponent) {
        value = 0;
    } else if (exp10 >= HugeExponent) {
        // This infinity passes StoreDouble, which faults only on finite values. So "1e6000"
        // returns infinity, whereas "1e5000" raises the overflow just below and "1e400" raises it
        // in StoreDouble.
        value = HUGE_VALL;
    } else {
        bool outOfRange = false;
        value = composeValue(s.digits, exp10, outOfRange);
        if (outOfRange)
            throw Error(FloatFault::Overflow);
    }
    result.value = StoreDouble(s.negative ? -value : value);
    return result;
}

IntegerParse ParseInteger(const QString &text)
{
    // The value is updated after each accepted digit, so on failure it holds the number read up to
    // the error position.
    IntegerParse result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto failAt = [&](qsizetype pos) {
        result.errorPos = static_cast<int>(pos) + 1;
        return result;
    };
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= n)
        return failAt(n);

    bool hex = false;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
        hex = true;
        ++i;
    } else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    if (hex) {
        uint32_t v = 0;
        int count = 0;
        for (; i < n; ++i) {
            const int digit = hexDigit(text[i]);
            // Eight hexadecimal digits fill 32 bits; a ninth ends the loop and is reported as the
            // error.
            if (digit < 0 || count == 8)
                break;
            v = v * 16 + static_cast<uint32_t>(digit);
            ++count;
            // The sign is applied in unsigned arithmetic, where wrapping is defined, and the bits
            // are then taken as signed: "$FFFFFFFF" gives -1, and so does "-$1".
            result.value = static_cast<int32_t>(negative ? 0u - v : v);
        }
        if (count == 0 || i < n)
            return failAt(i);
        return result;
    }

    int64_t v = 0;
    // The negative side reaches one further, so "-2147483648" is accepted while "2147483648" fails
    // at position 10 with 214748364 as its value. The check comes before v is changed, and 64 bits
    // leave room for the step beyond the limit.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    const qsizetype start = i;
    for (; i < n && isDigit(text[i]); ++i) {
        const int64_t next = v * 10 + (text[i].unicode() - u'0');
        if (next > limit)
            return failAt(i);
        v = next;
        result.value = static_cast<int32_t>(negative ? -v : v);
    }
    if (i == start || i < n)
        return failAt(i);
    return result;
}

double ParseFloat(const QString &text)
{
    const Scanned s = scanDecimal(text, true);
    const auto invalid = [&] {
        return Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    };
    if (s.errorPos != 0)
        throw invalid();
    // A value beyond the extended range is reported as an invalid text, but one beyond only the
    // double range, such as "1e400", raises the overflow fault from StoreDouble. Both are an Error
    // to the caller; one too small reads as zero.
    const bool zeroMantissa = s.digits.find_first_not_of('0') == std::string::npos;
    long double value = 0;
    if (!zeroMantissa) {
        bool outOfRange = false;
        value = composeValue(s.digits, combinedExponent(s), outOfRange);
        if (outOfRange)
            throw invalid();
    }
    return StoreDouble(s.negative ? -value : value);
}

QString FormatFixed(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return padLeft(specialText(value), width);
    // This limit also protects the scaled buffer below: a double has at most 309 integer digits,
    // and with 255 decimals and the carry slot that makes 565 of its 600 characters.
    decimals = std::clamp(decimals, 0, 255);
    width = std::min(width, 255);

    // The magnitude's digits: value = 0.d1d2… × 10^exponent, 17 decimal places below 10 and 18
    // significant digits otherwise. Everything below stays in buffers on the stack: the totals
    // format thousands of these at every pick.
    const double magnitude = std::fabs(value);
    char buf[64];
    char expanded[40];
    int count = 0;
    int exponent = 0;
    if (magnitude < 10) {
        const auto r =
            std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 17);
        for (const char *p = buf; p < r.ptr; ++p) {
            // Below 10 there is one digit before the point, even if it is 0, so the exponent
            // becomes 1 and 0.5 is held as the digits 0, 5, 0 and so on.
            if (*p == '.')
                exponent = count;
            else
                expanded[count++] = *p;
        }
    } else {
        const auto r =
            std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
        const char *e = std::find(buf, r.ptr, 'e');
        expanded[count++] = buf[0];
        for (const char *p = buf + 2; p < e; ++p)
            expanded[count++] = *p;
        int power = 0;
        // from_chars does not accept a plus sign, so it is stepped over together with the "e".
        std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, power);
        exponent = power + 1;
    }

    // The value times 10^decimals, rounded half up, as a whole number's digits; scaled[0] is
    // kept free for a carry.
    const int keep = exponent + decimals;
    char scaled[600];
    int first = 1;
    int end = 1;
    if (keep < 0) {
        scaled[end++] = '0';
    } else {
        // Places beyond the digits that were produced are filled with zeros. With two decimals
        // 0.125 keeps "012", and the next digit 5 makes it "013", written as 0.13.
        for (int i = 0; i < keep; ++i)
            scaled[end++] = i < count ? expanded[i] : '0';
        const char next = keep < count ? expanded[keep] : '0';
        if (next >= '5') {
            int k = end - 1;
            while (k >= 1 && scaled[k] == '9')
                scaled[k--] = '0';
            // The carry used up every digit, so the free slot in front becomes the leading 1:
            // 9.996 with two decimals goes from "999" to "1000" and is written as 10.00.
            if (k < 1)
                scaled[first = 0] = '1';
            else
                ++scaled[k];
        }
        if (end - first == 0)
            scaled[end++] = '0';
    }

    // Sign, at least one integer digit, the point and the decimals, right-aligned to the width.
    const int digits = std::max(end - first, decimals + 1);
    // The sign is taken from the sign bit, not from the rounded digits, so -0.001 with two
    // decimals is written as "-0.00".
    const int length = (std::signbit(value) ? 1 : 0) + digits + (decimals > 0 ? 1 : 0);
    QString text(std::max(width, length), u' ');
    // The text starts as blanks and the number fills its right end, so padding costs no second
    // string. A number longer than the width widens the text.
    QChar *out = text.data() + (text.size() - length);
    if (std::signbit(value))
        *out++ = u'-';
    for (int i = 0; i < digits; ++i) {
        if (i == digits - decimals)
            *out++ = u'.';
        const int from = end - digits + i;
        *out++ = QLatin1Char(from >= first ? scaled[from] : '0');
    }
    return text;
}

QString FormatInteger(int64_t value, int width)
{
    return padLeft(QString::number(value), width);
}

QString FormatGeneral(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    char buf[64];
    // Eighteen significant digits are taken and then rounded half up to 15, which hides binary
    // noise: 0.1 + 0.2 comes out as 0.3.
    auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    std::string sci(buf, r.ptr);
    const auto e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    int exponent = std::stoi(sci.substr(e + 1)) + 1; // value = 0.digits × 10^exponent
    digits = roundHalfUp(digits, 15);
    // Fifteen nines rounded up become a 1 with fifteen zeros. Dropping the last zero and raising
    // the exponent keeps the value: 9.999999999999999 gives "10".
    if (digits.size() > 15) { // carried into a new leading digit
        ++exponent;
        digits.pop_back();
    }
    // The value is not zero, so its first digit is not either, and at least one digit is left.
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string text = value < 0 ? "-" : "";
    // Plain notation covers exponents from -3 to 15: 0.0001 and 100000000000000 are written out,
    // while 0.00001 becomes "1E-5" and a 1 with fifteen zeros becomes "1E15".
    if (exponent > 15 || exponent < -3) {
        text += digits[0];
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        text += 'E' + std::to_string(exponent - 1);
    } else if (exponent <= 0) {
        text += "0." + std::string(-exponent, '0') + digits;
    } else {
        if (static_cast<int>(digits.size()) < exponent)
            digits.append(exponent - digits.size(), '0');
        text += digits.substr(0, exponent);
        if (static_cast<int>(digits.size()) > exponent)
            text += '.' + digits.substr(exponent);
    }
    return QString::fromLatin1(text);
}

double RoundDecimal(double value, int places)
{
    const double step = 1.0 / std::pow(10.0, places);
    // In the default rounding mode nearbyint takes a tie to the even neighbour, so 2.5 to 0 places
    // gives 2, where FormatFixed writes 3. Negative places round to tens, hundreds and so on. A
    // fault in the division or the product leaves as an Error.
    const long double whole = std::nearbyint(CheckedDiv(value, step));
    return StoreDouble(CheckedMul(whole, step));
}

std::optional<double> DecimalValue(const QString &text)
{
    try {
        // Trimming comes first because the strict grammar rejects trailing blanks. A malformed
        // text and an overflow both end as nullopt, so callers need no handler for Error.
        const DecimalParse parsed = ParseDecimal(text.trimmed());
        if (parsed.ok())
            return parsed.value;
    } catch (const Error &) {
    }
    return std::nullopt;
}
