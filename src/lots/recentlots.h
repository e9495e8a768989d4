#pragma once
// The lots last opened or saved, for the "Недавние партии" menu: newest first, each file once,
// at most eight. A file that is gone stays in the list until the user removes it, so that a lot
// on a disk that is not mounted now is not forgotten.

#include <QStringList>

class RecentLots {
  public:
    static constexpr int MaxCount = 8;

    explicit RecentLots(const QStringList &paths = {});

    /// The files, newest first.
    const QStringList &paths() const { return paths_; }
    /// The file was opened or saved: it goes to the front.
    void add(const QString &path);
    void remove(const QString &path);
    /// Removes the files that are no longer there; returns how many went.
    int removeMissing();
    void clear() { paths_.clear(); }

    /// Whether the file is there to be opened.
    static bool exists(const QString &path);

  private:
    QStringList paths_;
};
