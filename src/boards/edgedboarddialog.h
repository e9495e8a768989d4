#pragma once
// The edged-board and sharp-edged-beam dialog: the volume of a batch from one width, the
// thickness and the length in centimetres and the count of pieces.

#include <cstdint>

#include "boarddialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class EdgedBoardDialog : public BoardDialog {
  public:
    explicit EdgedBoardDialog(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label3;
    QLabel *Label4;
    QLineEdit *E5;
    QLabel *Label5;
    QPushButton *BitBtn1;
    QLabel *Label6;
    QLineEdit *E1;
    QLineEdit *E3;
    QLineEdit *E4;
    QLineEdit *EC;

    void BitBtn1Click();
    bool InputsValid();

  private:
    double width_ = 0, thickness_ = 0, length_ = 0;
    int32_t count_ = 0;
};
