#pragma once
// "Недавние партии": the lots last opened or saved, kept in the program's settings. The menu is
// built anew each time it opens (a file may have come or gone since): a lot that is not there is
// greyed, and two commands tidy the list.

#include <functional>

#include <QMenu>

#include "lots/recentlots.h"

class RecentLotsMenu : public QMenu {
  public:
    explicit RecentLotsMenu(QWidget *parent);

    const RecentLots &lots() const { return lots_; }
    /// The lot was opened or saved under the path: it goes to the top.
    void remember(const QString &path);
    /// A lot chosen from the menu, to be opened.
    std::function<void(const QString &path)> onOpen;

  private:
    void rebuild();
    void keepInSettings();

    RecentLots lots_;
};
