#pragma once
// The program-information dialog: the emblem, the product name, the version line and one button.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class AboutDialog : public QDialog {
  public:
    explicit AboutDialog(QWidget *parent = nullptr);

    QFrame *panel;
    QLabel *emblem;
    QFrame *nameFrame;
    QLabel *productName;
    QLabel *versionLine;
    QPushButton *okButton;

  protected:
    /// The dialog opens in the middle of the screen, as the board dialogs do.
    void showEvent(QShowEvent *event) override;
};
