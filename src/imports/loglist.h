#pragma once
// A list of logs as text, one a line — species, length in metres, measured diameter in
// centimetres and optionally pieces — with a tab, a semicolon or a comma between the fields, a
// point or a comma in numbers, a heading line or none, in UTF-8 or windows-1251: what calipers'
// software and spreadsheets saved as CSV give. The columns are recognised from the heading, else
// taken in that order, and can be chosen otherwise.

#include <array>

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

#include "measuredlogs.h"

/// What a column of a list holds; the pieces may be in none (a log a line).
enum ListColumn { SpeciesColumn, LengthColumn, DiameterColumn, PiecesColumn, ListColumnCount };

struct LogListLayout {
    QByteArray encoding = "UTF-8"; ///< or "windows-1251"
    QChar separator = u'\t';
    bool heading = false; ///< the first line names the columns
    bool binary = false;  ///< the beginning holds bytes no text has
    /// The file's column (from 0) of each ListColumn; -1: none.
    std::array<int, ListColumnCount> columns{-1, -1, -1, -1};
    QStringList headings;          ///< the heading line's fields, or "Столбец 1", …
    QList<QStringList> firstLines; ///< the first lines of logs, split, for a preview
    int column(ListColumn what) const { return columns[what]; }
    bool complete() const
    {
        return columns[SpeciesColumn] >= 0 && columns[LengthColumn] >= 0 &&
               columns[DiameterColumn] >= 0;
    }
};

/// The layout the beginning of a file suggests; `complete()` is false when the columns are not
/// recognised.
LogListLayout GuessLogListLayout(const QByteArray &head);

/// The logs of the list, laid out so. A line whose numbers cannot be read is a log with no
/// length or diameter, which the import leaves out naming its line.
MeasuredLogs ReadLogList(QIODevice &file, const LogListLayout &layout,
                         const ReadProgress &progress = {});

/// A line split at the separator, each field trimmed and its quotes taken off.
QStringList SplitLogListLine(const QString &line, QChar separator);
