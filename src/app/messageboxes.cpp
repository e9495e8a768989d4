/*
 * Shows messages and questions as modal QMessageBox windows over the active window, each held open
 * until the user answers. The messages with a single button all go through showBox and differ in
 * icon and caption. The two kinds of question build their own boxes, because they must turn the
 * button clicked into an answer.
 */
#include "messageboxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

int showBox(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    // Created without standard buttons, so the OK added next is the only one and keeps the text
    // written here.
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    return box.exec();
}

} // namespace

void WidgetMessageBoxes::plain(const QString &text)
{
    showBox(QMessageBox::NoIcon, ApplicationTitle(), text);
}

void WidgetMessageBoxes::error(const QString &text)
{
    showBox(QMessageBox::Critical, ApplicationTitle(), text);
}

void WidgetMessageBoxes::warning(const QString &text)
{
    showBox(QMessageBox::Warning, QStringLiteral("Warning"), text);
}

bool WidgetMessageBoxes::confirm(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Escape and closing the window count as a click on No, the escape button, so they never
    // confirm.
    return box.clickedButton() != no;
}

void WidgetMessageBoxes::captioned(const QString &caption, const QString &text)
{
    showBox(QMessageBox::NoIcon, caption, text);
}

Answer WidgetMessageBoxes::question(const QString &text, bool withCancel)
{
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
    QPushButton *cancel =
        withCancel ? box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton(yes);
    // Escape must give the mildest answer on offer: Cancel where there is one, else No.
    box.setEscapeButton(withCancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    // Without a Cancel button, whatever is not Yes is No, so such a caller never gets
    // Answer::Cancel.
    if (box.clickedButton() == no || !withCancel)
        return Answer::No;
    return Answer::Cancel;
}
