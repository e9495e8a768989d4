/*
 * Multiplies board dimensions and a count step by step, feeding each checked result into the next
 * and converting to cubic metres last.
 */
#include "boardvolumes.h"

#include "common/floatops.h"

namespace {

// Cubic centimetres in a cubic metre.
constexpr long double CubicCentimetres = 1000000;

} // namespace

long double UnedgedBoardVolume(double upperWidth, double lowerWidth, double thickness,
                               double length, int32_t count)
{
    long double v = CheckedAdd(upperWidth, lowerWidth);
    // Widths 20 and 16 average 18; with thickness 5, length 400 and 10 pieces that makes 360000,
    // or 0.36.
    v = CheckedDiv(v, 2);
    v = CheckedMul(v, thickness);
    v = CheckedMul(v, length);
    v = CheckedMul(v, count);
    return CheckedDiv(v, CubicCentimetres);
}

long double EdgedBoardVolume(double width, double thickness, double length, int32_t count)
{
    long double v = CheckedMul(width, thickness);
    v = CheckedMul(v, length);
    v = CheckedMul(v, count);
    return CheckedDiv(v, CubicCentimetres);
}
