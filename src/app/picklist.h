#pragma once
// The pick list beside the item grid. It tells the main window about the user's picks: a
// changed selection by mouse (a press, or a drag over the items with the left button held),
// arrow keys or typing, a double-click, Enter, and the mouse button going down and up. As in the
// platform's own list boxes, only the left button selects. Replacing its items by code tells
// nothing.

#include <functional>

#include <QElapsedTimer>
#include <QListWidget>

class PickList : public QListWidget {
  public:
    explicit PickList(QWidget *parent = nullptr);

    /// Replaces the items; the fresh list has no item selected.
    void setItems(const QStringList &items);

    /// Pause after which typing starts a new prefix.
    static constexpr int TypeAheadPauseMs = 500;

    std::function<void()> onPick;          ///< the selection changed by the user, or a double-click
    std::function<void(QChar)> onKeyPress; ///< a character typed; Enter comes as character 13
    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;
    /// The first character typed since the list was filled or the last typing ended.
    std::function<void()> onTypingStarted;
    /// The typing ended (by Enter, or the focus left the list) with all that was typed since it
    /// began, pauses and all, and what was typed since the last pause (what the selection was
    /// searched by); Enter is not told on its own then.
    std::function<void(const QString &typed, const QString &sinceLastPause, bool byEnter)>
        onTypingEnded;

    /// What has been typed since the typing began; empty when the user is not typing.
    const QString &typed() const { return typed_; }

    /// Selects the first item that begins with the text typed so far (a pause of 500 ms or more
    /// starts a new prefix), the item's leading blanks passed over; returns whether the
    /// selection changed.
    bool typeAhead(const QString &text, qint64 msSinceLastKey);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &) override {} // typing is handled by typeAhead
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void pick();
    void endTyping(bool byEnter);

    QString prefix_;
    QString typed_;
    QElapsedTimer sinceKey_;
};
