#pragma once
// The models a view shows the work table through: its rows (six columns under the grid's
// headings), its totals (a line per species) and the logs of its tally (the journal). They hold
// nothing of their own; the work table tells them of each change.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "common/itemrow.h"
#include "common/tallylog.h"
#include "lotrules/tallyjournal.h"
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

/// The logs of the tally, newest first: the time, species, length, the measured diameter and its
/// class, the pieces. The row headers number the logs in the order they were entered.
class TallyLogsModel final : public TextTableModel, public TallyJournalObserver {
  public:
    TallyLogsModel(const QList<TallyLog> &logs, QObject *parent);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// The position of the log a row of the view shows (0: the oldest).
    qsizetype positionOf(int row) const { return logs_.size() - 1 - row; }
    /// The row of the view that shows the log at the position.
    int rowOf(qsizetype position) const { return static_cast<int>(logs_.size() - 1 - position); }

    void logsAboutToBeReset() override { beginResetModel(); }
    void logsReset() override { endResetModel(); }
    void logAboutToBeInserted(qsizetype position, int count) override
    {
        const int row = static_cast<int>(count - position);
        beginInsertRows({}, row, row);
    }
    void logInserted() override { endInsertRows(); }
    void logAboutToBeRemoved(qsizetype position, int count) override
    {
        const int row = static_cast<int>(count - 1 - position);
        beginRemoveRows({}, row, row);
    }
    void logRemoved() override { endRemoveRows(); }

  protected:
    QString text(int row, int col) const override;

  private:
    const QList<TallyLog> &logs_;
};

/// The headings of the journal.
inline const QStringList TallyLogHeadings{QStringLiteral("Время"), QStringLiteral("Порода"),
                                          QStringLiteral("Длина, м."),
                                          QStringLiteral("Диаметр, см."), QStringLiteral("Шт.")};
