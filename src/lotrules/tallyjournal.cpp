/*
 * Keeps the list of logs and the sums of pieces per key in step: a change to logs_ goes with
 * count() calls that add or take off its pieces. An attached observer hears of a change log by log
 * or as one reset, depending on its size. Positions must come ascending, since they are walked
 * once, without sorting.
 */
#include "tallyjournal.h"

namespace {

// Changes of more logs than this are told as a whole new list, not log by log.
constexpr qsizetype ToldOneByOne = 64;

} // namespace

// A new key starts from 0 through operator[]. An entry that reaches 0 is dropped, as newest()
// takes a missing key to mean that there is nothing to look for.
void TallyJournal::count(const TallyLog &log, int sign)
{
    const RowKey key = KeyOf(log);
    qint64 &pieces = pieces_[key];
    pieces += sign * qint64(log.pieces);
    if (pieces == 0)
        pieces_.remove(key);
}

void TallyJournal::reset(QList<TallyLog> logs)
{
    if (observer_)
        observer_->logsAboutToBeReset();
    logs_ = std::move(logs);
    pieces_.clear();
    for (const TallyLog &log : std::as_const(logs_))
        count(log, 1);
    if (observer_)
        observer_->logsReset();
}

void TallyJournal::insert(const QList<qsizetype> &positions, const QList<TallyLog> &logs)
{
    if (positions.isEmpty())
        return;
    const bool oneByOne = observer_ && positions.size() <= ToldOneByOne;
    if (observer_ && !oneByOne)
        observer_->logsAboutToBeReset();
    if (positions.size() == 1 || oneByOne) {
        // Lower positions are filled first, so each position already counts in the final list.
        for (qsizetype i = 0; i < positions.size(); ++i) {
            if (oneByOne)
                observer_->logAboutToBeInserted(positions[i], count());
            logs_.insert(positions[i], logs[i]);
            if (oneByOne)
                observer_->logInserted();
        }
    } else {
        // One pass: the old logs move to their places among the new ones.
        QList<TallyLog> merged;
        merged.reserve(logs_.size() + logs.size());
        qsizetype old = 0;
        // Old logs A B C with x, y for positions 1 and 3: A, x, B, y, and C follows after the
        // loop.
        for (qsizetype i = 0; i < positions.size(); ++i) {
            while (merged.size() < positions[i])
                merged.append(logs_[old++]);
            merged.append(logs[i]);
        }
        while (old < logs_.size())
            merged.append(logs_[old++]);
        logs_ = std::move(merged);
    }
    for (const TallyLog &log : logs)
        count(log, 1);
    if (observer_ && !oneByOne)
        observer_->logsReset();
}

void TallyJournal::remove(const QList<qsizetype> &positions)
{
    if (positions.isEmpty())
        return;
    const bool oneByOne = observer_ && positions.size() <= ToldOneByOne;
    if (observer_ && !oneByOne)
        observer_->logsAboutToBeReset();
    // The keys are read from logs_, so the sums are lowered before the logs leave it.
    for (qsizetype position : positions)
        count(logs_[position], -1);
    if (oneByOne) {
        // From the last, so that the positions before stay.
        for (qsizetype i = positions.size() - 1; i >= 0; --i) {
            observer_->logAboutToBeRemoved(positions[i], count());
            logs_.remove(positions[i]);
            observer_->logRemoved();
        }
    } else {
        // Closes the gaps in place: with A B C D and positions 1 and 2, D moves to index 1 and the
        // list is cut to 2.
        qsizetype kept = positions.front();
        qsizetype next = 0;
        for (qsizetype i = positions.front(); i < logs_.size(); ++i) {
            if (next < positions.size() && positions[next] == i) {
                ++next;
                continue;
            }
            logs_[kept++] = logs_[i];
        }
        logs_.resize(kept);
    }
    if (observer_ && !oneByOne)
        observer_->logsReset();
}

qsizetype TallyJournal::newest(const RowKey &key, qsizetype before) const
{
    if (!pieces_.contains(key))
        return -1;
    // The log at `before` is itself left out, so passing the last result finds the next older one.
    for (qsizetype i = (before < 0 ? logs_.size() : before) - 1; i >= 0; --i)
        if (KeyOf(logs_[i]) == key)
            return i;
    return -1;
}
