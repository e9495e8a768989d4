#pragma once
// Number texts: the numbers of the tables, the grid, the lot files and the report are read and
// written by these helpers. The decimal separator is always the point and nothing here looks at
// the process locale. A "blank" is the space character only; a tab is not a blank.

#include <cstdint>

#include <optional>

#include <QString>

struct DecimalParse {
    double value = 0;
    int errorPos = 0; ///< 0 on success, else the 1-based position of the first misfit character
    bool ok() const { return errorPos == 0; }
};

struct IntegerParse {
    int32_t value = 0;
    int errorPos = 0;
    bool ok() const { return errorPos == 0; }
};

/// Blanks, optional sign, digits with at most one point, optional exponent, end of text.
/// On error the value is the run of mantissa digits read so far taken as a whole number.
/// An exponent of 5120 or more reads as infinity; a stored value beyond the double range
/// raises "Floating point overflow".
DecimalParse ParseDecimal(const QString &text);

/// The value of a text that is a decimal number (blanks around allowed), or nothing: a text that
/// is not one, or beyond the double range. Never raises.
std::optional<double> DecimalValue(const QString &text);

/// Blanks, optional sign, decimal digits within the signed 32-bit range, or a hexadecimal prefix
/// ($, x, X, 0x, 0X) with one to eight hex digits (wrapping to negative from 80000000 up).
IntegerParse ParseInteger(const QString &text);

/// Blanks, sign, digits with at most one point, an exponent whose digits may be absent, trailing
/// blanks. Anything else raises "'<text>' is not a valid floating point value".
double ParseFloat(const QString &text);

/// Fixed notation with exactly `decimals` decimals, right-aligned with blanks to `width` (at most
/// 255), never cut. Rounds the 17-decimal (below 10) or 18-digit expansion half up.
QString FormatFixed(double value, int width, int decimals);

/// Decimal digits with a leading minus for negatives, right-aligned with blanks to `width`.
QString FormatInteger(int64_t value, int width);

/// At most 15 significant digits, trailing zeros dropped, scientific below 0.0001 and from 1E15.
QString FormatGeneral(double value);

/// Rounds to `places` decimals with exact halves to even, through the step 1/10^places.
double RoundDecimal(double value, int places);
