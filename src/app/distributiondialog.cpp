/*
 * Shows one tally sheet as a table, a chart and a line of notes on the means. The constructor
 * builds the widgets once, with an empty model and chart; setClasses then stores a copy of the
 * sheet, and fillTable and fillChart rebuild their contents from it in full. Nothing is updated in
 * place, so setClasses may be called again whenever the lot changes. Both fillers index the counts
 * by class first and species second, so the sheet's lists must agree in length and order.
 */
#include "distributiondialog.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

// The model belongs to the dialog from the start; the chart has no owner until the chart view
// below takes it over.
DistributionDialog::DistributionDialog(QWidget *parent)
    : QDialog(parent), model_(new QStandardItemModel(this)), chart_(new QChart)
{
    setObjectName(QStringLiteral("DistributionDialog"));
    setWindowTitle(QStringLiteral("Распределение по диаметрам"));
    setModal(false);
    resize(720, 640);

    classGrid = new QTableView(this);
    classGrid->setObjectName(QStringLiteral("DistributionGrid"));
    classGrid->setAccessibleName(QStringLiteral("Распределение по диаметрам, шт."));
    classGrid->setModel(model_);
    classGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then moves on to the next control and does not walk through the cells.
    classGrid->setTabKeyNavigation(false);
    classGrid->verticalHeader()->hide();
    classGrid->verticalHeader()->setDefaultSectionSize(20);

    meansLabel = new QLabel(this);
    meansLabel->setObjectName(QStringLiteral("DistributionMeans"));
    meansLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    meansLabel->setWordWrap(true);

    chart_->setTitle(DiameterChartTitle());
    chart_->legend()->setAlignment(Qt::AlignRight);
    chart_->setAnimationOptions(QChart::NoAnimation);
    chartView = new QChartView(chart_, this);
    chartView->setObjectName(QStringLiteral("DistributionChart"));
    chartView->setAccessibleName(DiameterChartTitle());
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumHeight(260);

    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("DistributionClose"));
    // Buttons in a dialog are auto-default in Qt, so without this Enter could press it and close
    // the window.
    closeButton->setAutoDefault(false);
    // Closing only hides the dialog, as no delete-on-close is set here; its contents stay for the
    // next showing.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    auto *split = new QSplitter(Qt::Vertical, this);
    auto *upper = new QWidget(split);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(classGrid, 1);
    upperLayout->addWidget(meansLabel);
    split->addWidget(upper);
    split->addWidget(chartView);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(closeButton, 0, Qt::AlignRight);
}

// The copy is stored first because both fillers read the member, not the argument.
void DistributionDialog::setClasses(const TallySheet &classes)
{
    classes_ = classes;
    fillTable();
    fillChart();
    const QStringList notes = MeanDiameterNotes(classes);
    meansLabel->setText(notes.join(u'\n'));
    // The same notes on one line, for a screen reader.
    meansLabel->setAccessibleName(notes.join(QStringLiteral("; ")));
}

// The grid has a heading column, one column per species and a total column, then two closing rows
// under the classes. Two species and three classes give 4 columns and 5 rows.
void DistributionDialog::fillTable()
{
    const TallySheet &c = classes_;
    const int species = static_cast<int>(c.species.size());
    // clear() drops the headings along with the rows, so they are set again each time.
    model_->clear();
    QStringList headings{QStringLiteral("Диаметр, см")};
    headings += c.species;
    headings.append(QStringLiteral("Всего"));
    model_->setHorizontalHeaderLabels(headings);
    // The cells are made without an owner; the model takes them over when their row is appended.
    const auto item = [](const QString &text, bool bold = false) {
        auto *cell = new QStandardItem(text);
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (bold) {
            QFont font = cell->font();
            font.setBold(true);
            cell->setFont(font);
        }
        return cell;
    };
    // Zero is left blank among the classes to keep the filled cells easy to see. The row of
    // species totals does not use this and shows a 0.
    const auto count = [](qint64 n) { return n == 0 ? QString() : QString::number(n); };
    for (qsizetype k = 0; k < c.classes.size(); ++k) {
        QList<QStandardItem *> row{item(QString::number(c.classes[k]))};
        for (int s = 0; s < species; ++s)
            row.append(item(count(c.counts[k][s])));
        row.append(item(count(c.classTotals[k]), true));
        model_->appendRow(row);
    }
    QList<QStandardItem *> totals{item(QStringLiteral("Всего"), true)};
    for (qint64 total : c.speciesTotals)
        totals.append(item(QString::number(total), true));
    totals.append(item(QString::number(c.total), true));
    model_->appendRow(totals);
    QList<QStandardItem *> means{item(QStringLiteral("Средний диаметр, см"), true)};
    for (const MeanDiameter &mean : c.means)
        means.append(item(MeanDiameterText(mean), true));
    means.append(item(MeanDiameterText(c.lotMean), true));
    model_->appendRow(means);
    // Needs the finished rows, since the widths are taken from the contents.
    classGrid->resizeColumnsToContents();
}

// Builds series and axes anew. The order matters: a series can be attached to an axis only when
// both are already in the chart.
void DistributionDialog::fillChart()
{
    // This also deletes the series with their bar sets. The axes outlive it and are removed
    // separately, or each call would add another pair.
    chart_->removeAllSeries();
    // A removed axis is the caller's to delete.
    for (QAbstractAxis *axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    auto *series = new QBarSeries;
    qint64 highest = 0;
    for (qsizetype s = 0; s < classes_.species.size(); ++s) {
        auto *bars = new QBarSet(classes_.species[s]);
        for (qsizetype k = 0; k < classes_.classes.size(); ++k) {
            *bars << static_cast<qreal>(classes_.counts[k][s]);
            // The tallest single bar sets the scale, not the class total, because the species
            // stand side by side. Counts of 7 and 4 in one class give 7, not 11.
            highest = std::max(highest, classes_.counts[k][s]);
        }
        series->append(bars);
    }
    chart_->addSeries(series);
    QStringList categories;
    // Bars are matched to categories by position, so the labels must follow the same class order
    // as the counts above.
    for (int diameter : classes_.classes)
        categories.append(QString::number(diameter));
    auto *classAxis = new QBarCategoryAxis;
    classAxis->append(categories);
    classAxis->setTitleText(QStringLiteral("Диаметр, см"));
    chart_->addAxis(classAxis, Qt::AlignBottom);
    series->attachAxis(classAxis);
    auto *countAxis = new QValueAxis;
    // The lower bound of 1 keeps the axis from shrinking to nothing when there are no pieces.
    countAxis->setRange(0, static_cast<qreal>(std::max<qint64>(highest, 1)));
    countAxis->setLabelFormat(QStringLiteral("%d"));
    // Rounds the range set just before to even tick steps, so it has to follow setRange().
    countAxis->applyNiceNumbers();
    countAxis->setTitleText(QStringLiteral("шт."));
    chart_->addAxis(countAxis, Qt::AlignLeft);
    series->attachAxis(countAxis);
}
