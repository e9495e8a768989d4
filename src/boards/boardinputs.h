#pragma once
// Reading the board dialogs' fields and showing their result. A field is acceptable when it
// parses completely and is not exactly the text "0" (other forms of zero pass).

#include <cstdint>

class QLineEdit;

namespace BoardInputs {

/// A dimension in centimetres; false when the field is not acceptable.
bool readDimension(const QLineEdit *field, double &value);
/// The count of pieces, a whole number (hexadecimal forms included).
bool readCount(const QLineEdit *field, int32_t &value);
/// Stores the volume as a double and shows it with six decimals in ten characters.
void showVolume(QLineEdit *result, long double volume);
/// What the result shows while an input is not acceptable.
void showNoVolume(QLineEdit *result);

} // namespace BoardInputs
