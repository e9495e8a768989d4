#pragma once
// The columns of a list of logs as the user named them: on the command line
// ("--columns species,length,diameter[,pieces]", each a column's number or its heading), or as
// chosen once in the import window and remembered by the list's heading line, so that the next
// list from the same caliper or spreadsheet opens with its columns.

#include <optional>

#include <QSettings>
#include <QString>

#include "loglist.h"

/// The layout with the columns named: "species,length,diameter[,pieces]", each a column's number
/// (from 1) or its heading (blanks and case aside). Nothing, with why in words for the user,
/// when a name is no column of the list, a column is named twice, or fewer than three are named.
std::optional<LogListLayout> LayoutWithColumns(LogListLayout layout, const QString &named,
                                               QString *why);

/// The column layouts remembered in the settings, by the heading line of a list.
class ColumnProfiles {
  public:
    explicit ColumnProfiles(QSettings &settings) : settings_(settings) {}

    /// The layout with the columns remembered for its heading line; as it is when there are
    /// none (or the list has no heading, or the columns remembered are not all in it).
    LogListLayout applied(LogListLayout layout) const;
    /// Remembers the columns of a list with a heading line.
    void remember(const LogListLayout &layout);

  private:
    static QString keyOf(const LogListLayout &layout);

    QSettings &settings_;
};
