#pragma once
// What a screen reader speaks at once, wherever the keyboard focus is: a widget of one pixel,
// drawn as nothing, whose accessible role is a notification; each message becomes its name and
// the widget is shown anew, and Orca speaks a notification as it shows. A change of a label's
// name or description does not serve: Qt 6.4 tells such a change with the object instead of its
// text, and Orca 43 cannot speak that.

#include <QWidget>

class SpokenNotice : public QWidget {
  public:
    explicit SpokenNotice(QWidget *parent);

    /// Speaks the message (the same one again too).
    void say(const QString &message);
};
