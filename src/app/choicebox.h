#pragma once
// A list to choose from by typing, as the tally panel's species and length: the typed text
// chooses the item it is ("6" is 6.0), else the first that begins with it, and never moves away
// from an item it already matches. (Qt's own search goes on to the next item on each key.)

#include <QComboBox>
#include <QElapsedTimer>

class ChoiceBox : public QComboBox {
  public:
    explicit ChoiceBox(QWidget *parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    QString typed_;
    QElapsedTimer sinceKey_;
};
