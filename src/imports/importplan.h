#pragma once
// Measured logs placed into a lot by the tally's rule: each species (group) of the file matched
// to a species of the list (by its name in several languages, or as the user answered), the
// diameter class as the tally gives it, the length the largest of the material's list that is
// not longer than the log less the allowance. A log no row can take is left out, and why is
// said in words a forester reads.

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/tallylog.h"
#include "lotrules/lotlogs.h"
#include "lotrules/materiallists.h"
#include "lotrules/tallyentry.h"
#include "lots/lotfile.h"
#include "measuredlogs.h"

/// What the material's tables offer the import.
struct ImportTables {
    QStringList species;
    /// The lengths the tally offers the species (by position in the list).
    std::function<QStringList(int species)> lengths;
    /// What the species offers a log; nothing when its tables are missing.
    std::function<std::optional<LogTables>(int species)> logTables;
};

/// What the material's lists offer the import, apart from any current row: their species, and
/// for each species the lengths and the tables the tally offers it.
ImportTables ImportTablesOf(MaterialLists &lists);

/// The user's answers: the allowance, and for a species group the species (its position in the
/// list) or -1 to leave its logs out; keyed by the group's folded name.
struct ImportChoices {
    int allowanceCm = 0;
    QHash<QString, int> speciesOfGroup;
};

struct LeftOutLog {
    int line = 0;   ///< the file's line
    QString log;    ///< the log as the file gave it: "Furu 5.54 м × 20.1 см"
    QString reason; ///< "нет диаметра вершины под корой"
};

struct ImportPlan {
    QList<TallyLog> logs; ///< the logs to add, in the file's order
    qint64 pieces = 0;
    QList<LeftOutLog> leftOut;
    /// Each reason with the logs it left out (pieces), in the order they first appeared.
    QList<std::pair<QString, qint64>> reasons;
    /// The species groups matched to no species and not answered (their logs are left out).
    QStringList unmatchedGroups;
    /// "нет диаметра вершины под корой: 2 бревна; длиннее 9.5 м: 3 бревна"; empty when nothing
    /// is left out.
    QString leftOutSummary() const;
};

/// The species groups of the logs as the file names them, each once (regardless of case and
/// the letters compared alike), in the order they first come.
QStringList GroupsOf(const QList<MeasuredLog> &logs);

/// "1 бревно", "3 бревна", "5 брёвен".
QString LogsCounted(qint64 n);

/// Places the logs; a log without a time of its own takes `now`.
ImportPlan PlanImport(const QList<MeasuredLog> &logs, const ImportTables &tables,
                      const ImportChoices &choices, LogTime now);
