#include "picklist.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "common/errors.h"

PickList::PickList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void PickList::setItems(const QStringList &items)
{
    const QSignalBlocker quiet(this);
    clear();
    addItems(items);
    setCurrentRow(-1);
    clearSelection();
    prefix_.clear();
    typed_.clear();
}

void PickList::endTyping(bool byEnter)
{
    const QString typed = typed_;
    typed_.clear();
    if (onTypingEnded)
        onTypingEnded(typed, prefix_, byEnter);
}

void PickList::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    if (!typed_.isEmpty())
        endTyping(false);
}

void PickList::focusInEvent(QFocusEvent *event)
{
    // Qt makes the first item current when a list without one gets the focus; here a list
    // without a selection stays so until the user picks.
    const bool none = currentRow() < 0;
    QListWidget::focusInEvent(event);
    if (none && currentRow() >= 0) {
        const QSignalBlocker quiet(this);
        setCurrentRow(-1);
    }
}

void PickList::pick()
{
    if (onPick)
        onPick();
}

void PickList::mousePressEvent(QMouseEvent *event)
{
    if (onMouseDown)
        onMouseDown();
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    typed_.clear(); // a click is a choice of its own
    QListWidget::mousePressEvent(event);
    // The press selects the item under the mouse, which is a pick even when it was selected.
    if (itemAt(event->position().toPoint()) && currentRow() >= 0)
        pick();
}

void PickList::mouseMoveEvent(QMouseEvent *event)
{
    // A drag with the button held moves the selection: every item it reaches is picked.
    const int before = currentRow();
    QListWidget::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && currentRow() != before && currentRow() >= 0)
        pick();
}

void PickList::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    if (onMouseUp)
        onMouseUp();
}

void PickList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
    if (itemAt(event->position().toPoint()) && currentRow() >= 0)
        pick();
}

bool PickList::typeAhead(const QString &text, qint64 msSinceLastKey)
{
    if (msSinceLastKey < 0 || msSinceLastKey >= TypeAheadPauseMs)
        prefix_.clear();
    prefix_ += text;
    for (int i = 0; i < count(); ++i) {
        // The counts are right-aligned with blanks: "5" finds 5, "50" typed quickly finds 50.
        const QString itemText = item(i)->text();
        qsizetype blanks = 0;
        while (blanks < itemText.size() && itemText[blanks] == u' ')
            ++blanks;
        if (QStringView(itemText).mid(blanks).startsWith(prefix_, Qt::CaseInsensitive)) {
            if (i == currentRow())
                return false;
            setCurrentRow(i);
            return true;
        }
    }
    return false;
}

void PickList::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!typed_.isEmpty())
            endTyping(true);
        else if (onKeyPress)
            onKeyPress(QChar(13));
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text[0].isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed) {
        if (typed_.isEmpty() && onTypingStarted)
            onTypingStarted();
        typed_ += text;
        if (onKeyPress)
            onKeyPress(text[0]);
        const qint64 since = sinceKey_.isValid() ? sinceKey_.restart() : -1;
        if (!sinceKey_.isValid())
            sinceKey_.start();
        if (typeAhead(text, since))
            pick();
        event->accept();
        return;
    }
    // Moving through the list by the keys is a choice of its own: the typing is over.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        typed_.clear();
        break;
    default:
        break;
    }
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0)
        pick();
}
