#pragma once
// The logs the tally counted into the lot, oldest first, with the pieces each row's key holds in
// them (so that the tally and the rows' changes learn at once whether a row has logs) and the
// journal's model, told of every change.
//
// Positions are numbered from 0, oldest first.

#include <QHash>
#include <QList>

#include "common/tallylog.h"
#include "lotrows.h"

class TallyLogsModel;

class TallyJournal {
  public:
    /// The model a view shows the logs through; told of every change from now on.
    void attach(TallyLogsModel *model) { model_ = model; }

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
    TallyLogsModel *model_ = nullptr;
};
