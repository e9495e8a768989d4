#include "floatops.h"

#include <cfloat>
#include <cmath>

#include "errors.h"

namespace {

[[noreturn]] void fault(const QString &text)
{
    throw Error(text);
}

// A finite pair of operands that gives an infinite result has overflowed the extended range.
long double checkResult(long double a, long double b, long double r)
{
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b))
        fault(FloatFault::Invalid);
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b))
        fault(FloatFault::Overflow);
    return r;
}

} // namespace

double StoreDouble(long double value)
{
    if (std::isfinite(value) && std::fabs(value) > static_cast<long double>(DBL_MAX)) {
        // Values just above DBL_MAX still round down to it.
        const double stored = static_cast<double>(value);
        if (std::isinf(stored))
            fault(FloatFault::Overflow);
        return stored;
    }
    return static_cast<double>(value);
}

long double CheckedAdd(long double a, long double b)
{
    return checkResult(a, b, a + b);
}

long double CheckedMul(long double a, long double b)
{
    return checkResult(a, b, a * b);
}

long double CheckedDiv(long double a, long double b)
{
    if (b == 0 && !std::isnan(a)) {
        if (a == 0)
            fault(FloatFault::Invalid);
        fault(FloatFault::DivisionByZero);
    }
    return checkResult(a, b, a / b);
}
