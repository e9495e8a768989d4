#pragma once
// A board volume dialog, made from the description of its form: a fixed dialog in the dialog
// font, centred on the screen whenever it opens, with a field for each dimension and one for the
// count, whose result follows every change of every field. The OK button comes first in the tab
// order and is the default (Enter in any field presses it); Escape closes the dialog. A field
// that is not acceptable is marked and a line under the result says why. The dialog keeps its
// texts between openings.

#include <cstdint>

#include <QDialog>
#include <QList>
#include <QRect>

class QLabel;
class QLineEdit;
class QPushButton;

/// An input of a board form: its field and the caption whose text ends at the right edge of its
/// box.
struct BoardInput {
    const char *name;        ///< the field's object name ("E1")
    const char *captionName; ///< the caption's object name ("Label1")
    QString caption;
    QRect captionBox;
    QRect box;
};

struct BoardForm {
    const char *name; ///< the dialog's object name
    QString title;
    QSize size;
    QList<BoardInput> dimensions; ///< in centimetres, in the order `volume` takes them
    BoardInput count;
    QString resultCaption;
    QRect resultCaptionBox;
    QPoint result;
    QPoint ok;
    /// The volume in cubic metres of the dimensions and the count.
    long double (*volume)(const QList<double> &dimensions, int32_t count);
};

/// "Doski": unedged boards, from the widths of the two faces, the thickness and the length.
BoardForm UnedgedBoardForm();
/// "Doski1": edged boards and sharp-edged beams, from the width, the thickness and the length.
BoardForm EdgedBoardForm();

class BoardDialog : public QDialog {
  public:
    explicit BoardDialog(const BoardForm &form, QWidget *parent = nullptr);

    QList<QLabel *> dimensionCaptions;
    QList<QLineEdit *> dimensionFields;
    QLabel *countCaption;
    QLineEdit *countField;
    QLabel *resultCaption;
    QLineEdit *resultField; ///< "E5"
    QPushButton *okButton;  ///< "BitBtn1"
    /// Under the result: which field is not acceptable, and why; empty while all are.
    QLabel *inputMessage;

    /// Computes the volume of the fields as they read, or shows "0" while one is not acceptable.
    void recalculate();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    bool readInputs(QList<double> &dimensions, int32_t &count);
    void markField(QLineEdit *field, QLabel *caption, const QString &why);

    long double (*volume_)(const QList<double> &dimensions, int32_t count);
};
