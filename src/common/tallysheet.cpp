/*
 * Builds a lot's tally sheet from the grid rows and works out its mean diameters with the help of
 * the logs. TallySheetOf gathers pieces by species and class, fixes the order of columns and rows,
 * fills counts and totals, and then adds the logs, which need the finished columns to find their
 * species. Counts and totals come from the rows alone; the logs affect just the means. Sums stay
 * in whole hundredths until a mean is taken, and the text functions work from the finished means.
 */
#include "tallysheet.h"

#include <cmath>

#include <QHash>
#include <QMap>

#include "itemcolumns.h"

QString MeanDiameter::basis() const
{
    // Zero pieces would also land here; MeanDiameterNotes returns early for an empty sheet, so it
    // never words that case.
    if (measured >= pieces)
        return QStringLiteral("по замерам");
    if (measured == 0)
        return QStringLiteral("по ступеням");
    return QStringLiteral("по замерам (%1 шт.) и ступеням (%2 шт.)")
        .arg(measured)
        .arg(pieces - measured);
}

QString MeanDiameterText(const MeanDiameter &mean)
{
    // Rounds to tenths before formatting: 22.68 becomes 226.8, then 227, then 22.7. The number is
    // written with a point whatever the locale.
    return QString::number(std::round(mean.centimetres * 10) / 10, 'f', 1);
}

QStringList MeanDiameterNotes(const TallySheet &classes)
{
    QStringList notes;
    if (classes.isEmpty())
        return notes;
    for (qsizetype s = 0; s < classes.species.size(); ++s)
        notes.append(QStringLiteral("%1: средний диаметр %2 см %3")
                         .arg(classes.species[s], MeanDiameterText(classes.means[s]),
                              classes.means[s].basis()));
    notes.append(QStringLiteral("Партия: средний диаметр %1 см %2")
                     .arg(MeanDiameterText(classes.lotMean), classes.lotMean.basis()));
    return notes;
}

namespace {

// The sums a mean is made of, in hundredths of a centimetre: every piece at its class, and the
// measured ones also as measured.
struct MeanSums {
    qint64 pieces = 0;
    qint64 classHundredths = 0;    // all pieces at their class
    qint64 measured = 0;           // pieces measured
    qint64 measuredHundredths = 0; // as measured
    qint64 measuredAtClass = 0;    // the measured ones at their class

    MeanDiameter mean() const
    {
        MeanDiameter mean;
        mean.pieces = pieces;
        mean.measured = std::min(measured, pieces);
        // Takes the measured pieces out at their class and puts them back as measured. Ten pieces
        // of class 24 sum to 24000; if four were measured at 24.3, the sum is 24000 - 9600 + 9720
        // = 24120, a mean of 24.12 cm. Without pieces the mean stays 0 and nothing is divided.
        if (pieces > 0)
            mean.centimetres =
                static_cast<double>(classHundredths - measuredAtClass + measuredHundredths) /
                100.0 / static_cast<double>(pieces);
        return mean;
    }
    void add(const MeanSums &other)
    {
        pieces += other.pieces;
        classHundredths += other.classHundredths;
        measured += other.measured;
        measuredHundredths += other.measuredHundredths;
        measuredAtClass += other.measuredAtClass;
    }
};

// A whole diameter of a row's text, or 0.
int diameterOf(const QString &text)
{
    bool ok = false;
    const int diameter = text.trimmed().toInt(&ok);
    // 0 doubles as the mark for "no class", which the callers skip; a text such as 24.5 is not
    // whole and gives 0 too.
    return ok && diameter > 0 ? diameter : 0;
}

} // namespace

TallySheet TallySheetOf(const TextGrid &grid, const QList<TallyLog> &logs,
                        const QStringList &speciesOrder)
{
    // Pieces by species and class.
    QHash<QString, QMap<int, qint64>> pieces;
    QStringList named; // in the order the rows first name them
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString species = grid.cell(SpeciesCol, r);
        const int diameter = diameterOf(grid.cell(DiameterCol, r));
        bool ok = false;
        const qint64 count = grid.cell(CountCol, r).trimmed().toLongLong(&ok);
        // Skipped before the species is noted, so a species with no countable row gets no column.
        if (!ok || count <= 0 || diameter == 0)
            continue;
        // Must come before the addition below, whose operator[] inserts the species and would make
        // this test fail.
        if (!pieces.contains(species))
            named.append(species);
        pieces[species][diameter] += count;
    }

    TallySheet sheet;
    // The second test drops repeats in speciesOrder, so a species has one column.
    for (const QString &species : speciesOrder)
        if (pieces.contains(species) && !sheet.species.contains(species))
            sheet.species.append(species);
    for (const QString &species : std::as_const(named))
        if (!sheet.species.contains(species))
            sheet.species.append(species);
    // The map serves as a sorted set: its keys come out ascending and without repeats.
    QMap<int, bool> classes;
    for (const auto &byClass : std::as_const(pieces))
        for (auto c = byClass.cbegin(); c != byClass.cend(); ++c)
            classes.insert(c.key(), true);
    sheet.classes = classes.keys();

    const qsizetype columns = sheet.species.size();
    sheet.counts.fill(QList<qint64>(columns, 0), sheet.classes.size());
    sheet.classTotals.fill(0, sheet.classes.size());
    sheet.speciesTotals.fill(0, columns);
    QList<MeanSums> sums(columns);
    for (qsizetype s = 0; s < columns; ++s) {
        const QMap<int, qint64> &byClass = pieces[sheet.species[s]];
        for (qsizetype c = 0; c < sheet.classes.size(); ++c) {
            // Gives 0 for a class this species has no pieces in.
            const qint64 count = byClass.value(sheet.classes[c]);
            sheet.counts[c][s] = count;
            sheet.classTotals[c] += count;
            sheet.speciesTotals[s] += count;
            sums[s].pieces += count;
            // The 64-bit count comes first, so the whole product is computed in 64 bits.
            sums[s].classHundredths += count * sheet.classes[c] * 100;
        }
        sheet.total += sheet.speciesTotals[s];
    }
    // The measured diameters of the logs, each of a species and class the rows hold.
    QHash<QString, qsizetype> column;
    for (qsizetype s = 0; s < columns; ++s)
        column.insert(sheet.species[s], s);
    for (const TallyLog &log : logs) {
        const auto found = column.constFind(log.species.text());
        const int diameter = diameterOf(log.diameter.text());
        // A log whose species has no column is left out, as is one without a whole class.
        if (found == column.cend() || diameter == 0)
            continue;
        MeanSums &sum = sums[*found];
        // One log entry can stand for several pieces, so each sum is weighted by them.
        sum.measured += log.pieces;
        sum.measuredHundredths += qint64(log.hundredths) * log.pieces;
        sum.measuredAtClass += qint64(diameter) * 100 * log.pieces;
    }
    MeanSums lot;
    for (const MeanSums &sum : std::as_const(sums)) {
        sheet.means.append(sum.mean());
        // The lot mean is taken from the added sums, not from the species means, so pieces weigh
        // equally: 30 at 20 cm and 10 at 40 cm give 25, not 30.
        lot.add(sum);
    }
    sheet.lotMean = lot.mean();
    return sheet;
}
