// Number texts, floating-point faults and the error report text. Runs under a locale whose
// decimal separator is a comma, to show that nothing here depends on it.

#include <clocale>
#include <cmath>
#include <limits>

#include <QLocale>
#include <QtTest>

#include "common/errors.h"
#include "common/floatops.h"
#include "common/numtext.h"

namespace {
// Checks number parsing, number formatting, decimal rounding, checked arithmetic and error report
// wording against tables of expected results. Setup first switches the whole process to a comma
// locale, and that setting stays in force for the tests that run after it. Most tests are a pair:
// a data slot fills named columns with rows, and the slot it is paired with fetches one row at a
// time, calls the function and compares. Faults that are raised rather than returned pass through
// one helper that turns them into text, so they can be compared like ordinary values.
const double Inf = std::numeric_limits<double>::infinity();

// Runs the work and returns the text of the Error it raises, or "" when it raises none.
template <class Work> QString errorOf(Work &&work)
{
    // Only Error is caught; an exception of another type leaves the helper and is not mistaken for
    // an expected fault. An Error with an empty text would look the same as no error.
    try {
        work();
    } catch (const Error &e) {
        return e.text();
    }
    return QString();
}
} // namespace

// Qt Test runs initTestCase before the other slots and ties a slot to its table by the _data
// suffix. A test and its table must therefore be renamed together, or QFETCH finds no columns.
class TestNumText : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();

    void parseDecimal_data();
    void parseDecimal();
    void parseDecimalNegativeZero();
    void parseDecimalOverflow();

    void parseInteger_data();
    void parseInteger();

    void parseFloat_data();
    void parseFloat();
    void parseFloatRejects_data();
    void parseFloatRejects();

    void formatFixed_data();
    void formatFixed();
    void formatFixedCapsWidth();

    void formatInteger_data();
    void formatInteger();

    void formatGeneral_data();
    void formatGeneral();

    void roundDecimal_data();
    void roundDecimal();

    void floatFaults_data();
    void floatFaults();

    void errorReportText_data();
    void errorReportText();
};

void TestNumText::initTestCase()
{
    // setlocale returns null when the system lacks the locale. Failing here stops the run, since
    // the tests would otherwise pass without having met a comma separator.
    QVERIFY2(std::setlocale(LC_ALL, "ru_RU.UTF-8"), "the ru_RU.UTF-8 locale is not installed");
    QCOMPARE(std::localeconv()->decimal_point, QByteArray(","));
    // Qt keeps a default locale of its own, apart from the C library's, so both are switched.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestNumText::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // 0 means the text was accepted. Otherwise it is the 1-based position where reading stopped,
    // one past the end when the text finishes too early: "1e" has two characters and gives 3.
    QTest::addColumn<int>("errorPos");

    QTest::newRow("whole number") << "24" << 24.0 << 0;
    QTest::newRow("point is the separator") << "0.12" << 0.12 << 0;
    QTest::newRow("leading blanks and sign") << "   -3.25" << -3.25 << 0;
    QTest::newRow("count with leading blanks") << "     7" << 7.0 << 0;
    QTest::newRow("lone point reads as zero") << "." << 0.0 << 0;
    QTest::newRow("exponent without mantissa") << "e5" << 0.0 << 0;
    QTest::newRow("exponent") << "2.5e1" << 25.0 << 0;
    QTest::newRow("negative exponent") << "1E-2" << 0.01 << 0;
    QTest::newRow("signed exponent") << "1.5e+2" << 150.0 << 0;
    QTest::newRow("trailing point") << "5." << 5.0 << 0;
    // An exponent this large gives infinity as a normal result, whereas 1e400 and -1e5000 are
    // expected to raise an overflow in parseDecimalOverflow. The two outcomes must stay distinct.
    QTest::newRow("huge exponent is infinity") << "1e5120" << Inf << 0;
    QTest::newRow("huge negative exponent") << "-2e6000" << -Inf << 0;
    QTest::newRow("tiny exponent is zero") << "1e-5120" << 0.0 << 0;
    QTest::newRow("underflow passes") << "1e-400" << 0.0 << 0;
    // The zero mantissa has to win over the huge exponent; multiplying zero by an infinite scale
    // would give NaN instead.
    QTest::newRow("zero mantissa, huge exponent") << "0e6000" << 0.0 << 0;
    QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308 << 0;

    // From here on the rows are rejected, yet the value is still compared: it holds what had been
    // read before the stop.
    QTest::newRow("empty text") << "" << 0.0 << 1;
    QTest::newRow("lone sign") << "-" << 0.0 << 2;
    QTest::newRow("blanks only") << "  " << 0.0 << 3;
    QTest::newRow("exponent without digits") << "1e" << 1.0 << 3;
    QTest::newRow("exponent sign without digits") << "1e+" << 1.0 << 4;
    QTest::newRow("letters after digits") << "12abc" << 12.0 << 3;
    // The digits 1 and 5 are gathered as 15, and the shift for the decimal point is not applied
    // once an error is found. In the same way "1e5x" reports 1, without its exponent.
    QTest::newRow("error value ignores the point") << "1.5x" << 15.0 << 4;
    QTest::newRow("word") << "нет" << 0.0 << 1;
    QTest::newRow("trailing blank") << "12 " << 12.0 << 3;
    // Reading stops at the comma, position 2, although the active locale uses it as the separator.
    QTest::newRow("comma") << "1,5" << 1.0 << 2;
    QTest::newRow("tab is not a blank") << "\t1" << 0.0 << 1;
    QTest::newRow("second point") << "1.2.3" << 12.0 << 4;
    QTest::newRow("junk after exponent") << "1e5x" << 1.0 << 4;
}

void TestNumText::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, errorPos);
    const DecimalParse parsed = ParseDecimal(text);
    QCOMPARE(parsed.errorPos, errorPos);
    // QCOMPARE allows doubles a small relative tolerance, so these rows do not pin the last bit.
    // An expected zero does require a zero.
    QCOMPARE(parsed.value, value);
}

void TestNumText::parseDecimalNegativeZero()
{
    for (const char *text : {"-0", "-.", "-0.0e5"}) {
        const DecimalParse parsed = ParseDecimal(QString::fromLatin1(text));
        QVERIFY(parsed.ok());
        QCOMPARE(parsed.value, 0.0);
        // -0.0 equals 0.0 in the comparison above, so the sign has to be tested by itself.
        QVERIFY2(std::signbit(parsed.value), text);
    }
}

void TestNumText::parseDecimalOverflow()
{
    // Overflow arrives as a raised Error, not as an error position, so the returned structure is
    // of no use here.
    QCOMPARE(errorOf([] { ParseDecimal(QStringLiteral("1e400")); }), FloatFault::Overflow);
    QCOMPARE(errorOf([] { ParseDecimal(QStringLiteral("-1e5000")); }), FloatFault::Overflow);
    QCOMPARE(errorOf([] { ParseDecimal(QStringLiteral("1e308")); }), QString());
}

void TestNumText::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("errorPos");

    QTest::newRow("decimal") << "42" << 42 << 0;
    QTest::newRow("leading blank") << " 24" << 24 << 0;
    QTest::newRow("signs") << "-7" << -7 << 0;
    QTest::newRow("plus") << "+5" << 5 << 0;
    QTest::newRow("dollar hex") << "$A" << 10 << 0;
    QTest::newRow("0x hex, lower case") << "0x1f" << 31 << 0;
    QTest::newRow("X hex") << "X10" << 16 << 0;
    QTest::newRow("x hex") << "xFF" << 255 << 0;
    // Hex digits fill the 32 bits directly, so $FFFFFFFF is -1 and $80000000 is the smallest int,
    // while decimal text must fit the signed range.
    QTest::newRow("hex wraps to negative") << "$FFFFFFFF" << -1 << 0;
    QTest::newRow("hex 80000000") << "$80000000" << std::numeric_limits<int>::min() << 0;
    QTest::newRow("signed hex") << "-$A" << -10 << 0;
    QTest::newRow("largest") << "2147483647" << 2147483647 << 0;
    // The magnitude 2147483648 is one more than the largest int, so the range check has to take
    // the sign into account.
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min() << 0;
    QTest::newRow("zero") << "0" << 0 << 0;

    // The first nine digits give 214748364; the tenth would pass the limit, so reading stops at
    // position 10 with the value so far.
    QTest::newRow("beyond 32 bits") << "2147483648" << 214748364 << 10;
    QTest::newRow("empty") << "" << 0 << 1;
    QTest::newRow("lone sign") << "-" << 0 << 2;
    QTest::newRow("trailing blank") << "24 " << 24 << 3;
    QTest::newRow("point") << "24.0" << 24 << 3;
    // The dollar sign is position 1 and eight hex digits fill 2 to 9, so the ninth digit is
    // refused at 10 and 0x12345678 remains.
    QTest::newRow("nine hex digits") << "$123456789" << 0x12345678 << 10;
    QTest::newRow("prefix without digits") << "0x" << 0 << 3;
    QTest::newRow("not a hex digit") << "$G" << 0 << 2;
    QTest::newRow("tab key") << "\t24" << 0 << 1;
}

void TestNumText::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, errorPos);
    const IntegerParse parsed = ParseInteger(text);
    QCOMPARE(parsed.errorPos, errorPos);
    // A rejected row that lists 0 leaves the value unchecked; rejected rows with another number,
    // such as "24 ", still pin the partial result.
    if (errorPos == 0 || value != 0)
        QCOMPARE(parsed.value, value);
}

void TestNumText::parseFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("table cell") << "0.12" << 0.12;
    // Blanks after the number are accepted here, while ParseDecimal stops at them.
    QTest::newRow("blanks both sides") << "  1.5  " << 1.5;
    // ParseDecimal reports position 3 for this same text, so the two parsers cannot be swapped for
    // each other.
    QTest::newRow("exponent digits may be absent") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e+" << 1.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("negative fraction") << "-.5" << -0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("exponent") << "12e-1" << 1.2;
}

void TestNumText::parseFloat()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(ParseFloat(text), value);
}

void TestNumText::parseFloatRejects_data()
{
    QTest::addColumn<QString>("text");
    // "e5" is refused although ParseDecimal reads it as zero, and blanks inside a number are
    // refused although those around it are not.
    for (const char *text : {"", "   ", "0,12", "нет", "1.2.3", "e5", "+", "1e5x", "1 2"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void TestNumText::parseFloatRejects()
{
    QFETCH(QString, text);
    // The message quotes the text as it was given, so a text of three blanks appears with its
    // blanks between the quotes.
    QCOMPARE(errorOf([&] { ParseFloat(text); }),
             QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

void TestNumText::formatFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // The text is padded on the left: "0.3600" takes 6 characters, so 6 blanks make up the width
    // of 12.
    QTest::newRow("row volume") << 0.36 << 12 << 4 << "      0.3600";
    QTest::newRow("one half-millionth rounds up") << 0.0000005 << 10 << 6 << "  0.000001";
    QTest::newRow("0.00015 rounds half up") << 0.00015 << 0 << 4 << "0.0002";
    // Halves go away from the even digit when needed: 2.5 gives 3 here, but 2 from RoundDecimal.
    QTest::newRow("2.5 half up") << 2.5 << 0 << 0 << "3";
    QTest::newRow("below half") << 0.49999 << 0 << 0 << "0";
    // The minus sign survives even when all the printed digits are zero, as it also does for
    // -0.00001 at four decimals.
    QTest::newRow("negative zero") << -0.0 << 10 << 6 << " -0.000000";
    QTest::newRow("tiny negative") << -0.00001 << 0 << 4 << "-0.0000";
    QTest::newRow("wider than the field") << 12345.678 << 10 << 6 << "12345.678000";
    QTest::newRow("board volume") << 0.27 << 10 << 6 << "  0.270000";
    QTest::newRow("negative volume") << -0.03 << 10 << 6 << " -0.030000";
    QTest::newRow("carry into a new digit") << 9.99995 << 0 << 4 << "10.0000";
    QTest::newRow("18 significant digits") << 1e20 << 0 << 2 << "100000000000000000000.00";
    // 10.03125 is exact in binary, so this is a true tie. Half to even would give 10.0312, and the
    // row demands 10.0313.
    QTest::newRow("exact half above ten goes up") << 10.03125 << 0 << 4 << "10.0313";
    QTest::newRow("plus infinity") << Inf << 10 << 6 << "      +Inf";
    QTest::newRow("minus infinity") << -Inf << 10 << 6 << "      -Inf";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 6 << 2 << "   Nan";
    // 17 significant digits of 0.1 end in ...01, and the remaining three decimals are filled with
    // zeros instead of further binary digits.
    QTest::newRow("decimals past the 17th are zeros") << 0.1 << 0 << 20 << "0.10000000000000001000";
}

void TestNumText::formatFixed()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(FormatFixed(value, width, decimals), text);
}

void TestNumText::formatFixedCapsWidth()
{
    // A requested width of 300 is cut to 255 characters in both formatters.
    QCOMPARE(FormatFixed(1, 300, 2).size(), 255);
    QCOMPARE(FormatInteger(1, 300).size(), 255);
}

void TestNumText::formatInteger_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("count 1") << qint64(1) << 6 << "     1";
    QTest::newRow("count 100") << qint64(100) << 6 << "   100";
    QTest::newRow("no width") << qint64(-5) << 0 << "-5";
    // Width is a minimum: seven digits in a field of 3 come out whole.
    QTest::newRow("never cut") << qint64(1234567) << 3 << "1234567";
}

void TestNumText::formatInteger()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(FormatInteger(value, width), text);
}

void TestNumText::formatGeneral_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    // Unlike FormatFixed, the general form drops the sign of zero.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("zeros kept in the integer part") << 100.0 << "100";
    QTest::newRow("fraction") << 1.5 << "1.5";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("small fixed") << 0.0001234 << "0.0001234";
    // Fixed notation holds from 0.0001 up to but not including 1E15; the rows on either side of
    // both limits pin the switch.
    QTest::newRow("smallest fixed") << 0.0001 << "0.0001";
    QTest::newRow("scientific below 0.0001") << 0.00005 << "5E-5";
    QTest::newRow("scientific with fraction") << 1.5e-7 << "1.5E-7";
    QTest::newRow("scientific from 1E15") << 1e15 << "1E15";
    QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
    QTest::newRow("15 digits") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("rounded at the 16th") << 2.0 / 3 << "0.666666666666667";
    // The sum is about 0.30000000000000004; at 15 significant digits the tail vanishes and
    // trailing zeros are removed.
    QTest::newRow("binary noise dropped") << 0.1 + 0.2 << "0.3";
    QTest::newRow("grand total") << 1234567.891 << "1234567.891";
    QTest::newRow("carry to a new power") << 9.9999999999999999e14 << "1E15";
}

void TestNumText::formatGeneral()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatGeneral(value), text);
}

void TestNumText::roundDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    QTest::newRow("step is inexact") << 2.0000005 << 6 << "2.000001";
    // 0.125 is exactly one eighth, so scaling gives a true tie at 12.5, which goes to the even 12.
    // 0.135 has no exact binary form and is expected to go up.
    QTest::newRow("exact half to even, down") << 0.125 << 2 << "0.12";
    QTest::newRow("inexact half") << 0.135 << 2 << "0.14";
    QTest::newRow("half to even, up") << 1.5 << 0 << "2";
    QTest::newRow("half to even, stays") << 2.5 << 0 << "2";
    QTest::newRow("negative half") << -2.5 << 0 << "-2";
    QTest::newRow("six places") << 1.23456789 << 6 << "1.234568";
}

void TestNumText::roundDecimal()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, text);
    // Comparing through FormatGeneral looks at 15 significant digits, so binary noise in the
    // rounded double does not matter.
    QCOMPARE(FormatGeneral(RoundDecimal(value, places)), text);
}

void TestNumText::floatFaults_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("fault");
    // These values, 0 to 3, are matched by bare numbers in the switch of floatFaults, where Store
    // falls to the default branch. Reordering them means changing the switch too.
    enum { Add, Mul, Div, Store };
    QTest::newRow("infinity times zero") << int(Mul) << Inf << 0.0 << FloatFault::Invalid;
    QTest::newRow("opposite infinities") << int(Add) << Inf << -Inf << FloatFault::Invalid;
    // A nonzero number over zero is a division fault, while zero over zero has no defined result
    // and counts as invalid.
    QTest::newRow("division by zero") << int(Div) << 1.0 << 0.0 << FloatFault::DivisionByZero;
    QTest::newRow("zero by zero") << int(Div) << 0.0 << 0.0 << FloatFault::Invalid;
    // An infinite operand is no fault in itself; only a combination without a meaningful result
    // is.
    QTest::newRow("infinity passes") << int(Mul) << Inf << 2.0 << QString();
    // The product is 1e310, above the largest double of about 1.8e308; with 1e5 it is 1e305 and
    // fits.
    QTest::newRow("product beyond double") << int(Store) << 1e300 << 1e10 << FloatFault::Overflow;
    QTest::newRow("product within double") << int(Store) << 1e300 << 1e5 << QString();
}

void TestNumText::floatFaults()
{
    QFETCH(int, op);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, fault);
    // Results are discarded, since only the fault text matters; an empty expected text means the
    // operation must raise nothing.
    QCOMPARE(errorOf([&] {
                 switch (op) {
                 case 0:
                     CheckedAdd(a, b);
                     break;
                 case 1:
                     CheckedMul(a, b);
                     break;
                 case 2:
                     CheckedDiv(a, b);
                     break;
                 default:
                     StoreDouble(CheckedMul(a, b));
                     break;
                 }
             }),
             fault);
}

void TestNumText::errorReportText_data()
{
    // A text ending in a letter gains a full stop, while one ending in a point, exclamation mark,
    // closing parenthesis or blank is shown unchanged.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full stop added") << "Floating point overflow"
                                     << "Floating point overflow.";
    QTest::newRow("point kept") << "Готово."
                                << "Готово.";
    QTest::newRow("exclamation") << "Файл не найден !"
                                 << "Файл не найден !";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("blank") << "abc "
                           << "abc ";
    QTest::newRow("quote gets a point") << "'нет' is not a valid floating point value"
                                        << "'нет' is not a valid floating point value.";
}

void TestNumText::errorReportText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ErrorReportText(text), shown);
}

// The guiless main creates a core application only, so the tests run without a display. The moc
// include after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestNumText)
#include "tst_numtext.moc"
