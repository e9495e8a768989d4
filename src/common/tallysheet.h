#pragma once
// The tally sheet of a lot: its pieces by diameter class (rows) and species (columns), with the
// totals of both, and the mean diameter of each species. The mean is that of the measured
// diameters where the tally kept them; pieces counted by hand count at their class. (The class a
// measured diameter falls in is the tally's rule: RoundwoodDiameterClass, worktable/tallyentry.h.)

#include <QList>
#include <QString>
#include <QStringList>

#include "tallylog.h"
#include "textgrid.h"

struct MeanDiameter {
    double centimetres = 0; ///< 0 when there are no pieces
    qint64 pieces = 0;
    qint64 measured = 0; ///< of the pieces, those whose diameter was measured
    /// "по замерам", "по ступеням", or "по замерам (120 шт.) и ступеням (10 шт.)".
    QString basis() const;
};

struct TallySheet {
    QStringList species;         ///< the columns: the species that have pieces, in the list's order
    QList<int> classes;          ///< the rows: the diameters, ascending
    QList<QList<qint64>> counts; ///< [class][species]
    QList<qint64> classTotals;   ///< of each class
    QList<qint64> speciesTotals; ///< of each species
    qint64 total = 0;
    QList<MeanDiameter> means; ///< of each species
    MeanDiameter lotMean;
    bool isEmpty() const { return total == 0; }
};

/// The tally sheet of the rows of the grid (row 0 the headings) and the logs of their tally.
/// The species follow `speciesOrder`; a species not in it follows the others, in the order the
/// rows first name it. Rows without pieces or a whole diameter count nowhere.
TallySheet TallySheetOf(const TextGrid &grid, const QList<TallyLog> &logs,
                        const QStringList &speciesOrder);

/// A mean diameter as the sheet writes it: to a tenth of a centimetre, "24.3".
QString MeanDiameterText(const MeanDiameter &mean);

/// A line per species and one for the lot: "Сосна: средний диаметр 22.7 см по замерам"; none
/// for a sheet without pieces.
QStringList MeanDiameterNotes(const TallySheet &classes);

/// The title of the chart of the counts.
inline QString DiameterChartTitle()
{
    return QStringLiteral("Количество брёвен по ступеням толщины, шт.");
}
