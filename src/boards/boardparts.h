#pragma once
// The controls both board dialogs are made of: captions, input fields, the result field and the
// OK button with its check mark.

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace BoardParts {

/// A bold italic caption whose text ends at the right edge of the given box.
QLabel *caption(QDialog *dialog, const char *name, const QString &text, int left, int top,
                int width, int height);

/// The maroon caption of the result.
QLabel *resultCaption(QDialog *dialog, const QString &text, int left, int top, int width,
                      int height);

/// An input field holding "1" at creation.
QLineEdit *inputField(QDialog *dialog, const char *name, const QString &accessibleName, int left,
                      int top, int width, int height);

/// The read-only result field E5, not a tab stop, holding "0".
QLineEdit *resultField(QDialog *dialog, int left, int top);

/// The default OK button with the check mark.
QPushButton *okButton(QDialog *dialog, int left, int top);

/// Makes the caption the field's buddy and keeps its text clear of the field.
void attachCaption(QLabel *caption, QLineEdit *field);

} // namespace BoardParts
