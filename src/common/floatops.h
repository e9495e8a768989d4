#pragma once
// Arithmetic with 64-bit-mantissa intermediates (long double is x87 extended here) and the
// floating-point faults that end a user action: an invalid operation, a division by zero, and an
// overflow when a value beyond the double range is stored. Underflow and inexact results pass.

#include <QString>

namespace FloatFault {
inline const QString Overflow = QStringLiteral("Floating point overflow");
inline const QString Invalid = QStringLiteral("Invalid floating point operation");
inline const QString DivisionByZero = QStringLiteral("Floating point division by zero");
} // namespace FloatFault

/// Stores an intermediate as a double: one rounding to nearest; a finite value beyond the double
/// range raises "Floating point overflow".
double StoreDouble(long double value);

long double CheckedAdd(long double a, long double b);
long double CheckedMul(long double a, long double b);
long double CheckedDiv(long double a, long double b);
