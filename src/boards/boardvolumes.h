#pragma once
// The volumes the board dialogs compute, in cubic metres from dimensions in centimetres. The
// arithmetic runs with 64-bit-mantissa intermediates in the order written; a floating-point
// fault raises an Error ("Floating point overflow" …).

#include <cstdint>

/// Unedged boards: the mean of the widths of the two faces × the thickness × the length × the
/// count.
long double UnedgedBoardVolume(double upperWidth, double lowerWidth, double thickness,
                               double length, int32_t count);

/// Edged boards and sharp-edged beams: the width × the thickness × the length × the count.
long double EdgedBoardVolume(double width, double thickness, double length, int32_t count);
