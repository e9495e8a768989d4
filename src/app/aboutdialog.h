#pragma once
// The program-information dialog: the emblem, the product name, the basis of the tables in use,
// the version line and one button.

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
    QLabel *basisLabel; ///< what the numbers of the tables in use are
    QLabel *versionLine;
    QPushButton *okButton;

    /// Says what the numbers of the tables are (the full text also as the label's tool tip).
    void showBasis(const QString &text, const QString &details);

  protected:
    /// The dialog opens in the middle of the screen, as the board dialogs do.
    void showEvent(QShowEvent *event) override;
};
