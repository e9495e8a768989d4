#pragma once
// The rows of the lot as values, with what is kept up to date as they change: the sums by species
// (so that the totals take no time that grows with the lot), the index of the rows by their keys
// (so that a log finds its row at once) and the view's model, told of every change.
//
// Rows are numbered from 0 here.

#include <QHash>
#include <QList>

#include "common/itemrow.h"
#include "common/tallylog.h" // the rows' key
#include "tables/totals.h"

class ItemRowsModel;

class LotRows {
  public:
    /// The model a view shows the rows through; told of every change from now on.
    void attach(ItemRowsModel *model) { model_ = model; }

    const QList<ItemRow> &rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }
    const ItemRow &at(int index) const { return rows_.at(index); }
    /// The row at index, or an empty one beyond the rows.
    ItemRow value(int index) const { return rows_.value(index); }

    /// The rows in place of all others, their sums counted by the species list.
    void reset(QList<ItemRow> rows, const QStringList &species);
    /// The species list whose order the totals follow changed: the sums are counted anew.
    void setSpecies(const QStringList &species);
    void insert(int at, const QList<ItemRow> &rows);
    void remove(int at, int count);
    /// Deletes one row: the rows below move up, and to the view the last row goes.
    void removeMovingUp(int at);
    void replace(int index, const ItemRow &row);

    LotTotals totals() const { return sums_.totals(rows_); }
    /// The row that takes the logs of the key (the first with it), or -1.
    int find(const RowKey &key) const;

  private:
    QList<ItemRow> rows_;
    SpeciesTotals sums_;
    ItemRowsModel *model_ = nullptr;
    // The key → its first row; built anew when asked after a change it does not follow.
    mutable QHash<RowKey, int> index_;
    mutable bool indexValid_ = false;
};
