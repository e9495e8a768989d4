#pragma once
// The two models a view shows the work table through: its rows (six columns under the grid's
// headings) and its totals (a line per species). They hold nothing of their own; the work table
// tells them of each change.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "tables/totals.h"

class ItemRowsModel final : public QAbstractTableModel {
  public:
    ItemRowsModel(const QList<QStringList> &rows, QObject *parent)
        : QAbstractTableModel(parent), rows_(rows)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &) const override;

    // What the work table tells of its rows (0-based, as the model counts).
    void rowsChanged(int first, int last);
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

  private:
    const QList<QStringList> &rows_;
};

class TotalLinesModel final : public QAbstractTableModel {
  public:
    TotalLinesModel(const LotTotals &totals, QObject *parent)
        : QAbstractTableModel(parent), totals_(totals)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &) const override;

    /// The lines are about to be replaced, and have been.
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endResetModel;
    /// The lines were replaced by as many lines: only their texts changed.
    void linesChanged();

  private:
    const LotTotals &totals_;
};
