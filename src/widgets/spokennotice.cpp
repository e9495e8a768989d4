/*
 * Speaks a message by making it the accessible name of a tiny widget that is then shown anew.
 */
#include "spokennotice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface *noticeInterface(const QString &, QObject *object)
{
    if (auto *notice = dynamic_cast<SpokenNotice *>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    return nullptr;
}

} // namespace

SpokenNotice::SpokenNotice(QWidget *parent) : QWidget(parent)
{
    // Static, so the factory is installed once, however many notices are made.
    static const bool installed = [] {
        QAccessible::installFactory(noticeInterface);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("SpokenNotice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(1, 1);
    hide();
}

void SpokenNotice::say(const QString &message)
{
    // Showing a visible widget does nothing, so it must be hidden first.
    hide();
    setAccessibleName(message);
    show();
}
