#pragma once
// The lot's pieces by diameter class, as the report's tally sheet shows them: a table of the
// classes and species with their totals and mean diameters, what each mean was made from, and a
// column chart of the counts. A window of its own beside the main one; it follows the lot while
// it is open.

#include <QDialog>

#include "common/tallysheet.h"

class QChart;
class QChartView;
class QLabel;
class QStandardItemModel;
class QTableView;

class DistributionDialog : public QDialog {
  public:
    explicit DistributionDialog(QWidget *parent);

    QTableView *classGrid; ///< classes by species, the totals and the mean diameters
    QLabel *meansLabel;    ///< what each mean diameter was made from
    QChartView *chartView; ///< the counts of each class, a bar per species

    /// Shows the tally sheet of the lot (the window itself is shown by the caller).
    void setClasses(const TallySheet &classes);
    /// What is shown.
    const TallySheet &shown() const { return classes_; }

  private:
    void fillTable();
    void fillChart();

    TallySheet classes_;
    QStandardItemModel *model_;
    QChart *chart_;
};
