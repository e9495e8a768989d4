/*
 * Gathers quickly typed keys into one search text and selects the item that text picks. Keys that
 * type nothing, and Ctrl or Alt combinations, go to QComboBox unchanged.
 */
#include "choicebox.h"

#include <QApplication>
#include <QKeyEvent>

#include "lotrules/typedchoice.h"

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent) {}

void ChoiceBox::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text[0].isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!typed) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Keys that come quickly make one text; a pause starts another.
    if (!sinceKey_.isValid() || sinceKey_.elapsed() >= QApplication::keyboardInputInterval())
        typed_.clear();
    sinceKey_.start();
    typed_ += text;
    QStringList items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    const int chosen = ItemChosenByTyping(items, typed_, currentIndex());
    // A negative index leaves the current item as it is; an unchanged one needs no call.
    if (chosen >= 0 && chosen != currentIndex())
        setCurrentIndex(chosen);
    event->accept();
}

// Text typed before leaving must not be continued on return, however soon that is.
void ChoiceBox::focusOutEvent(QFocusEvent *event)
{
    typed_.clear();
    QComboBox::focusOutEvent(event);
}
