/*
 * Wraps each change of the row list in the model's notifications and keeps the running sums
 * matched to the rows. The index from key to row is built lazily: a change that may move a key's
 * first row marks it stale, and the next find rebuilds it.
 */
#include "lotrows.h"

#include "itemmodels.h"
#include "lotrules/lotlogs.h"

void LotRows::reset(QList<ItemRow> rows, const QStringList &species)
{
    model_->beginResetModel();
    rows_ = std::move(rows);
    setSpecies(species);
    model_->endResetModel();
    indexValid_ = false;
}

void LotRows::setSpecies(const QStringList &species)
{
    sums_.reset(species);
    for (const ItemRow &row : std::as_const(rows_))
        sums_.add(row);
}

void LotRows::insert(int at, const QList<ItemRow> &rows)
{
    // Qt takes an inclusive range, so two rows at 3 are announced as 3 to 4, and `rows` must not
    // be empty.
    model_->beginInsertRows({}, at, at + static_cast<int>(rows.size()) - 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows_.insert(at + i, rows[i]);
        sums_.add(rows[i]);
    }
    model_->endInsertRows();
    // Rows added at the end keep the index: an earlier row of a key stays its first.
    if (indexValid_ && at + rows.size() == rows_.size()) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (const RowKey key = KeyOf(rows[i]); !index_.contains(key))
                index_.insert(key, at + static_cast<int>(i));
        return;
    }
    indexValid_ = false;
}

void LotRows::remove(int at, int count)
{
    model_->beginRemoveRows({}, at, at + count - 1);
    // The sums need the rows' values, so they are reduced before the rows go.
    for (int r = at; r < at + count; ++r)
        sums_.remove(rows_[r]);
    rows_.remove(at, count);
    model_->endRemoveRows();
    indexValid_ = false;
}

void LotRows::removeMovingUp(int at)
{
    const int last = count() - 1;
    // With 5 rows and `at` 1, the views hear that row 4 went and then that rows 1 to 3 have new
    // texts.
    model_->beginRemoveRows({}, last, last);
    sums_.remove(rows_[at]);
    rows_.removeAt(at);
    model_->endRemoveRows();
    model_->rowsChanged(at, last - 1);
    indexValid_ = false;
}

void LotRows::replace(int index, const ItemRow &row)
{
    const ItemRow &old = rows_.at(index);
    if (indexValid_ && !(KeyOf(old) == KeyOf(row)))
        indexValid_ = false;
    // `old` refers into the list, so it must leave the sums before the assignment overwrites it.
    sums_.remove(old);
    rows_[index] = row;
    sums_.add(row);
    model_->rowsChanged(index, index);
}

int LotRows::find(const RowKey &key) const
{
    if (!indexValid_) {
        index_ = RowsTakingLogs(rows_);
        indexValid_ = true;
    }
    // A key that no row holds gives -1.
    return index_.value(key, -1);
}
