#include "recentlots.h"

#include <QFileInfo>

RecentLots::RecentLots(const QStringList &paths)
{
    // Settings written by hand or by another version may hold anything: each file once, the
    // newest kept.
    for (const QString &path : paths)
        if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < MaxCount)
            paths_.append(path);
}

void RecentLots::add(const QString &path)
{
    if (path.isEmpty())
        return;
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > MaxCount)
        paths_.removeLast();
}

void RecentLots::remove(const QString &path)
{
    paths_.removeAll(path);
}

int RecentLots::removeMissing()
{
    return static_cast<int>(paths_.removeIf([](const QString &path) { return !exists(path); }));
}

bool RecentLots::exists(const QString &path)
{
    return QFileInfo(path).isFile();
}
