#pragma once
// The species totals: one line per species that occurs in the item grid, in the order of the
// species list, with the sum of its rows' volumes, and the grand total of all rows. Rebuilt from
// scratch after every change of the item grid.
//
// A line's running value is read back from its own 4-decimal text before each addition, so a
// species total is rounded after every row; the grand total adds the row volumes as they read.

#include <QString>
#include <QStringList>

class TextGrid;

/// Cuts the totals grid back to its heading row and writes the two headings.
void SetupTotalsGridHeader(TextGrid &totals);

/// Adds one row's volume text to the species' line (started when the last line is another
/// species') and to GrandTotal.
void AddToSpeciesTotal(TextGrid &totals, const QString &species, const QString &volumeText);

/// The two columns of the item grid that the totals read: species and row volume, rows 1….
struct SpeciesRows {
    QStringList species;
    QStringList volumes;
};
SpeciesRows ReadSpeciesRows(const TextGrid &items);

/// Adds every row whose species equals the name.
void SumSpeciesRows(const SpeciesRows &rows, TextGrid &totals, const QString &species);

/// Rebuilds the totals grid and GrandTotal from the item grid; returns the grand-total line.
QString RecalcTotals(const TextGrid &items, TextGrid &totals, const QStringList &species);

/// "Итого по всем породам: <GrandTotal in 10 characters, 4 decimals> м.куб."
QString GrandTotalLine();
