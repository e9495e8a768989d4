#pragma once
// A line that tells the user something: the tally's outcome, the status line's message. A long
// message never widens the window: it is cut with "…" where the line ends and shown whole in the
// tool tip. A screen reader hears it whole: the accessible name is the message, and every
// message shown, the same one again included, is announced as a change of that name.

#include <QLabel>

class SpokenNotice;

class MessageLabel : public QLabel {
  public:
    explicit MessageLabel(QWidget *parent = nullptr);

    /// Shows the message (an empty one clears the line); a spoken line also has a screen reader
    /// speak it at once, unless `spoken` is false for this one.
    void setMessage(const QString &message, bool spoken = true);
    /// Makes every message of the line spoken at once (SpokenNotice), wherever the focus is.
    void setSpoken(bool spoken);
    /// The message whole, as the line would show it with room enough.
    const QString &message() const { return message_; }

    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void showWithin();

    QString message_;
    SpokenNotice *notice_ = nullptr;
};
