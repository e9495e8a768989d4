#pragma once
// The unedged-board dialog: the volume of a batch of boards whose faces differ in width, from
// the two widths, the thickness and the length in centimetres and the count of pieces. The
// volume follows every change of every field; the dialog keeps its texts between openings.

#include <cstdint>

#include "boarddialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class UnedgedBoardDialog : public BoardDialog {
  public:
    explicit UnedgedBoardDialog(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLineEdit *E5;
    QLabel *Label5;
    QPushButton *BitBtn1;
    QLabel *Label6;
    QLineEdit *E1;
    QLineEdit *E2;
    QLineEdit *E3;
    QLineEdit *E4;
    QLineEdit *EC;

    void BitBtn1Click();
    bool InputsValid();

  private:
    double upperWidth_ = 0, lowerWidth_ = 0, thickness_ = 0, length_ = 0;
    int32_t count_ = 0;
};
