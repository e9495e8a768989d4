#pragma once
// Reading the board dialogs' fields and showing their result. A dimension is a number above
// zero, written with a point or with a comma (the decimal sign of a Russian keyboard); a count
// is a whole number above zero. A field that is not says why, for the dialog to show by it.

#include <cstdint>

#include <QString>

class QLineEdit;

namespace BoardInputs {

/// A dimension in centimetres; an empty text, or why the field is not acceptable.
QString readDimension(const QLineEdit *field, double &value);
/// The count of pieces, a whole number (hexadecimal forms included); the same.
QString readCount(const QLineEdit *field, int32_t &value);
/// Stores the volume as a double and shows it with six decimals in ten characters.
void showVolume(QLineEdit *result, long double volume);
/// What the result shows while an input is not acceptable.
void showNoVolume(QLineEdit *result);

} // namespace BoardInputs
