/*
 * Creates and places the individual controls of the board dialogs. Every control becomes a child
 * of the given dialog, which owns and deletes it. Both kinds of caption go through one helper that
 * keeps the right edge of the text in place; attachCaption later corrects the position against the
 * real field, so it has to be called after both have their geometry.
 */
#include "boardparts.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "widgets/windowplace.h"

namespace {

QIcon checkMark()
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{3, 9.5}, {7.5, 14}, {15, 4}};
    p.drawPolyline(tick, 3);
    return QIcon(pm);
}

QLabel *rightAlignedLabel(QDialog *dialog, const char *name, const QString &text, const QFont &font,
                          int left, int top, int width, int height)
{
    auto *label = new QLabel(text, dialog);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The text ends where the box ends, even when this font draws it wider.
    const int needed = std::max(width, label->sizeHint().width());
    const int right = left + width;
    label->setGeometry(std::max(0, right - needed), top, needed,
                       std::max(height, label->sizeHint().height()));
    return label;
}

} // namespace

namespace BoardParts {

QLabel *caption(QDialog *dialog, const char *name, const QString &text, int left, int top,
                int width, int height)
{
    return rightAlignedLabel(dialog, name, text, DialogFont(11, true, true), left, top, width,
                             height);
}

QLabel *resultCaption(QDialog *dialog, const QString &text, int left, int top, int width,
                      int height)
{
    QLabel *label = rightAlignedLabel(dialog, "Label5", text, DialogFont(13, true, true), left, top,
                                      width, height);
    label->setStyleSheet(QStringLiteral("color: maroon;"));
    return label;
}

// The caption text doubles as the accessible name, so a screen reader announces what the field is
// for.
QLineEdit *inputField(QDialog *dialog, const char *name, const QString &accessibleName, int left,
                      int top, int width, int height)
{
    auto *edit = new QLineEdit(QStringLiteral("1"), dialog);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessibleName);
    edit->setGeometry(left, top, width, height);
    return edit;
}

QLineEdit *resultField(QDialog *dialog, int left, int top)
{
    auto *edit = new QLineEdit(QStringLiteral("0"), dialog);
    edit->setObjectName(QStringLiteral("E5"));
    edit->setAccessibleName(QStringLiteral("Объём, м.куб."));
    edit->setGeometry(left, top, 121, 21);
    edit->setReadOnly(true);
    // A click still gives focus, so the value can be selected and copied, while Tab passes the
    // field by.
    edit->setFocusPolicy(Qt::ClickFocus);
    QFont font = DialogFont(11, true, false);
    edit->setFont(font);
    edit->setStyleSheet(QStringLiteral("color: black;"));
    return edit;
}

QPushButton *okButton(QDialog *dialog, int left, int top)
{
    auto *button = new QPushButton(checkMark(), QStringLiteral("OK"), dialog);
    button->setObjectName(QStringLiteral("BitBtn1"));
    button->setGeometry(left, top, 75, 25);
    button->setFont(DialogFont(13, true, false));
    button->setDefault(true);
    button->setAutoDefault(true);
    return button;
}

// Only a caption that overlaps the field's row is moved, and only when it comes closer than 6
// pixels. For a field at x 106 the limit is 100: a caption with left 0 and width 110 has its right
// edge at 109, so it shifts by 9 to left -9. The end of the text stays readable and its start is
// cut off instead.
void attachCaption(QLabel *caption, QLineEdit *field)
{
    caption->setBuddy(field);
    const QRect box = caption->geometry();
    const int limit = field->x() - 6;
    if (box.top() < field->geometry().bottom() && box.bottom() > field->y() && box.right() > limit)
        caption->move(box.left() - (box.right() - limit), box.top());
}

} // namespace BoardParts
