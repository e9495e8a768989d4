#include "messagelabel.h"

#include <QAccessible>
#include <QResizeEvent>

#include "spokennotice.h"

MessageLabel::MessageLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void MessageLabel::setSpoken(bool spoken)
{
    if (spoken && !notice_)
        notice_ = new SpokenNotice(this);
    else if (!spoken && notice_) {
        delete notice_;
        notice_ = nullptr;
    }
}

void MessageLabel::setMessage(const QString &message, bool spoken)
{
    message_ = message;
    if (notice_ && spoken && !message.isEmpty())
        notice_->say(message);
    // The name first: a label without one would tell its shortened text as its name.
    if (accessibleName() != message) {
        setAccessibleName(message); // told as a change of the name
    } else if (!message.isEmpty()) {
        // The same message again (the same refusal twice) is news all the same.
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    showWithin();
}

QSize MessageLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * margin() + 2 * frameWidth(),
            QLabel::minimumSizeHint().height()};
}

void MessageLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showWithin();
}

void MessageLabel::showWithin()
{
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().horizontalAdvance(message_) <= room
                              ? message_
                              : fontMetrics().elidedText(message_, Qt::ElideRight, room);
    if (shown != text())
        setText(shown);
    setToolTip(shown == message_ ? QString() : message_);
}
