/*
 * Keeps the list of recent lots in step with the settings and turns it into menu items. The list
 * is read from the settings once, when the menu is created; after that the copy in memory leads,
 * and each change to it is followed by keepInSettings. The items are made by rebuild just before
 * the menu shows, so a change to the list needs no update of the menu itself.
 */
#include "recentlotsmenu.h"

#include <QFileInfo>

#include "programsettings.h"

namespace {

const QString RecentLotsKey = QStringLiteral("recentLots");

} // namespace

RecentLotsMenu::RecentLotsMenu(QWidget *parent)
    : QMenu(QStringLiteral("&Недавние партии"), parent),
      lots_(ProgramSettings().value(RecentLotsKey).toStringList())
{
    setObjectName(QStringLiteral("RecentLotsMenu"));
    connect(this, &QMenu::aboutToShow, this, &RecentLotsMenu::rebuild);
}

void RecentLotsMenu::remember(const QString &path)
{
    // Saved again and again under its name: nothing changes, nothing to write.
    if (lots_.paths().value(0) == path)
        return;
    lots_.add(path);
    keepInSettings();
}

void RecentLotsMenu::keepInSettings()
{
    // The settings object lives only for this call; its destructor writes out what is still
    // unsaved.
    QSettings settings = ProgramSettings();
    settings.setValue(RecentLotsKey, lots_.paths());
}

void RecentLotsMenu::rebuild()
{
    // Clearing also deletes the old items, which the menu owns, and their connections with them.
    clear();
    bool missing = false;
    int number = 0;
    for (const QString &path : lots_.paths()) {
        ++number;
        const QString name = QFileInfo(path).fileName();
        // The first nine lots get their digit as the access key; from the tenth on the name stands
        // alone, since a key is a single character.
        QAction *item =
            addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(name) : name);
        item->setObjectName(QStringLiteral("RecentLot%1").arg(number));
        item->setToolTip(path);
        // The item's text has only the file name; the full path tells apart lots of the same name
        // in different folders.
        item->setStatusTip(path);
        if (!RecentLots::exists(path)) {
            // Greyed, as a lot on a disk that is not there now; removable below.
            item->setText(item->text() + QStringLiteral(" (нет файла)"));
            item->setEnabled(false);
            missing = true;
            continue;
        }
        // The path is captured by value because the handler runs long after the loop, when the
        // list may have changed.
        connect(item, &QAction::triggered, this, [this, path] {
            if (onOpen)
                onOpen(path);
        });
    }
    if (lots_.paths().isEmpty()) {
        addAction(QStringLiteral("(нет)"))->setEnabled(false);
        // An empty list has nothing to tidy, so the two commands are left out.
        return;
    }
    addSeparator();
    QAction *removeMissing = addAction(QStringLiteral("&Убрать отсутствующие"));
    removeMissing->setObjectName(QStringLiteral("RemoveMissingLotsItem"));
    removeMissing->setEnabled(missing);
    connect(removeMissing, &QAction::triggered, this, [this] {
        lots_.removeMissing();
        keepInSettings();
    });
    QAction *clearList = addAction(QStringLiteral("&Очистить список"));
    clearList->setObjectName(QStringLiteral("ClearRecentLotsItem"));
    connect(clearList, &QAction::triggered, this, [this] {
        lots_.clear();
        keepInSettings();
    });
}
