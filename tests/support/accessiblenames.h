#pragma once
// What a screen reader would read as nothing: a control the keyboard reaches without a name.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QStringList>
#include <QWidget>

inline bool TakesFocus(const QWidget *w, const QWidget *root)
{
    return w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(root) && w->isEnabled();
}

/// The controls under the root that take the keyboard's focus, are shown and have no accessible
/// name, as "object name (or class) in the parent's class".
inline QStringList UnnamedControls(QWidget *root)
{
    QStringList unnamed;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!TakesFocus(w, root) || w->focusProxy())
            continue; // the proxy takes the focus and is read
        // A container whose controls take the focus is not read itself.
        const auto children = w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (std::any_of(children.begin(), children.end(),
                        [&](QWidget *c) { return TakesFocus(c, root) && !c->focusProxy(); }))
            continue;
        // A scroll area's viewport is read by the scroll area's name.
        auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        QWidget *read = area && area->viewport() == w ? area : w;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(read);
        if (iface && iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 in %2")
                           .arg(read->objectName().isEmpty()
                                    ? QString::fromLatin1(read->metaObject()->className())
                                    : read->objectName(),
                                QString::fromLatin1(
                                    read->parentWidget()->metaObject()->className()));
    }
    return unnamed;
}
