#pragma once
// The logs the tally counted into the lot, oldest first, with the pieces each row's key holds in
// them (so that the tally and the rows' changes learn at once whether a row has logs), and an
// observer (the journal's view) told of every change.
//
// Positions are numbered from 0, oldest first.

#include <QHash>
#include <QList>

#include "common/tallylog.h"

/// What watches the logs is told of each change, before and after it: a whole new list, or one
/// log put at (or taken from) a position of a list that holds `count` logs before the change.
class TallyJournalObserver {
  public:
    virtual ~TallyJournalObserver() = default;
    virtual void logsAboutToBeReset() = 0;
    virtual void logsReset() = 0;
    virtual void logAboutToBeInserted(qsizetype position, int count) = 0;
    virtual void logInserted() = 0;
    virtual void logAboutToBeRemoved(qsizetype position, int count) = 0;
    virtual void logRemoved() = 0;
};

class TallyJournal {
  public:
    /// What is told of every change from now on.
    void attach(TallyJournalObserver *observer) { observer_ = observer; }

    const QList<TallyLog> &logs() const { return logs_; }
    int count() const { return static_cast<int>(logs_.size()); }
    const TallyLog &at(qsizetype position) const { return logs_.at(position); }

    /// The logs in place of all others.
    void reset(QList<TallyLog> logs);
    /// Puts each log at its position, the positions ascending and counted in the list after.
    void insert(const QList<qsizetype> &positions, const QList<TallyLog> &logs);
    /// Takes away the logs at the positions, ascending and counted in the list before.
    void remove(const QList<qsizetype> &positions);
    /// The pieces the logs of the key hold.
    qint64 piecesOf(const RowKey &key) const { return pieces_.value(key); }
    /// The newest log of the key before `before` (the end: -1), or -1.
    qsizetype newest(const RowKey &key, qsizetype before = -1) const;

  private:
    void count(const TallyLog &log, int sign);

    QList<TallyLog> logs_;
    QHash<RowKey, qint64> pieces_;
    TallyJournalObserver *observer_ = nullptr;
};
