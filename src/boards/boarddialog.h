#pragma once
// What both board dialogs are: a fixed dialog in the dialog font, centred on the screen whenever
// it opens, whose result follows every change of every input field. The OK button comes first
// in the tab order and is the default (Enter in any field presses it); Escape does nothing, since
// there is no cancel button.

#include <functional>
#include <initializer_list>

#include <QDialog>

class QLineEdit;
class QPushButton;

class BoardDialog : public QDialog {
  public:
    BoardDialog(QWidget *parent, const char *name, const QString &title, int width, int height);

  protected:
    /// Puts the fields after OK in the tab order, runs the recalculation on every change of
    /// their texts, and makes OK recalculate once more and close the dialog with OK.
    void wire(QPushButton *ok, std::initializer_list<QLineEdit *> fields,
              const std::function<void()> &recalculate);

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
