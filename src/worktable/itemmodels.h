#pragma once
// The two models a view shows the work table through: its rows (six columns under the grid's
// headings) and its totals (a line per species). They hold nothing of their own; the work table
// tells them of each change.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "common/itemrow.h"
#include "tables/totals.h"

/// Texts under headings, read-only, that a view may select.
class TextTableModel : public QAbstractTableModel {
  public:
    TextTableModel(QStringList headings, QObject *parent)
        : QAbstractTableModel(parent), headings_(std::move(headings))
    {
    }
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &) const override;

    /// The rows changed their texts, not their number (0-based, as the model counts).
    void rowsChanged(int first, int last);
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

  protected:
    virtual QString text(int row, int col) const = 0;

  private:
    QStringList headings_;
};

class ItemRowsModel final : public TextTableModel {
  public:
    ItemRowsModel(const QList<ItemRow> &rows, QObject *parent);
    int rowCount(const QModelIndex &parent = {}) const override;

  protected:
    QString text(int row, int col) const override { return ItemRowText(rows_.at(row), col); }

  private:
    const QList<ItemRow> &rows_;
};

class TotalLinesModel final : public TextTableModel {
  public:
    TotalLinesModel(const LotTotals &totals, QObject *parent);
    int rowCount(const QModelIndex &parent = {}) const override;

  protected:
    QString text(int row, int col) const override;

  private:
    const LotTotals &totals_;
};
