#pragma once
// The pieces both board dialogs are made of: captions, input fields, the result field, the OK
// button with its check mark, and the dialog frame itself.

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace BoardParts {

/// Fixed dialog border, title, client size, font "MS Sans Serif" at 11 pixels.
void setUpDialog(QDialog *dialog, const char *name, const QString &title, int width, int height);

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

/// Moves the dialog to the centre of its screen.
void centerOnScreen(QDialog *dialog);

} // namespace BoardParts
