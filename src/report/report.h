#pragma once
// The report export: the item grid becomes a report in the spreadsheet application, built from
// the template workbook beside the executable and left open, unsaved, for the user; or written
// into a file by the office, with no window of the office shown.

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "automation.h"
#include "common/material.h"
#include "common/tallylog.h"
#include "lots/lotdetails.h"
#include "tables/tablefolder.h"

class MessageBoxes;
class TextGrid;

/// Starts or reaches the spreadsheet application; throws when it cannot.
using ApplicationFactory = std::function<std::unique_ptr<SpreadsheetApplication>()>;

/// The template beside the executable.
QString ReportTemplatePath(const QString &executableDirectory);

/// How an export ended.
struct ExportOutcome {
    enum Kind {
        Done,
        NoApplication, ///< the application could not be reached (text: why, when known)
        NoTemplate,    ///< text: the template path
        Failed,        ///< an error of the application (text: its text)
        OfficeStopped, ///< the office stopped answering and the connection was ended, or went
                       ///< away during the export (text: why)
        Cancelled,     ///< the user stopped it (text: how far it got)
    };
    Kind kind = Done;
    QString text;
};

/// The stage of an export while the office opens the template.
inline QString OpeningTemplateStage()
{
    return QStringLiteral("Открытие шаблона…");
}

/// What a report says beyond its rows, and where it goes.
struct ReportSettings {
    /// Line 2 of the report: the material and the basis of its volumes; empty leaves the
    /// template's own line.
    QString basisLine;
    /// Written into the cell after each field's label in the template's head; a field left
    /// empty leaves the template's cell as it is.
    LotDetails details;
    /// The logs the tally counted into the rows: the tally sheet's mean diameters are made from
    /// their measured diameters.
    QList<TallyLog> logs;
    /// The order of the species in the tally sheet (the species list); others follow.
    QStringList speciesOrder;
    /// Empty: the report is left open in the office, unsaved. Else the file it is written into
    /// (its type by its ending: ReportFileFilter) with no window of the office shown; the file
    /// appears whole or not at all, and the workbook is closed afterwards.
    QString outputPath;
};

/// The settings of a lot's report, made one way for the window and the command: the basis line
/// of the material's tables in the folder (the template's own line when there is no material),
/// the lot's details and logs, the species in the list's order, and where it goes.
ReportSettings LotReportSettings(std::optional<Material> material, const TableFolder &folder,
                                 const LotDetails &details, const QList<TallyLog> &logs,
                                 const QStringList &speciesOrder, const QString &outputPath);

/// Told of each stage of an export, from the thread that runs it.
using ExportProgress = std::function<void(const QString &stage)>;

/// Exports the grid (row 0 the headings, rows 1… the items) into a new workbook based on the
/// template and says how it ended; shows nothing, so that it can run off the window's thread.
ExportOutcome RunExport(const TextGrid &grid, const ApplicationFactory &createApplication,
                        const QString &templatePath, const ExportProgress &progress = {},
                        const ReportSettings &settings = {});

/// Tells the user how an export ended: nothing when it was done; "Ошибка при вызове Excel" when
/// the application cannot be reached or stopped answering; the warning of a missing template;
/// the application's error in the standard error report.
void ShowExportOutcome(const ExportOutcome &outcome, MessageBoxes &boxes);

/// Runs the export where it is called. Tells the user when the application cannot be reached or
/// the template is missing; an error of the application is raised as an Error with its text.
void ExportReport(const TextGrid &grid, const ApplicationFactory &createApplication,
                  const QString &templatePath, MessageBoxes &boxes,
                  const ReportSettings &settings = {});
