#pragma once
// The report export: the item grid becomes a report in the spreadsheet application, built from
// the template workbook beside the executable and left open, unsaved, for the user.

#include <functional>
#include <memory>

#include <QString>

#include "automation.h"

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
        NoApplication, ///< the application could not be reached
        NoTemplate,    ///< text: the template path
        Failed,        ///< an error of the application (text: its text)
        OfficeStopped, ///< the office stopped answering and the connection was ended (text: why)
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

/// Told of each stage of an export, from the thread that runs it.
using ExportProgress = std::function<void(const QString &stage)>;

/// Exports the grid (row 0 the headings, rows 1… the items) into a new workbook based on the
/// template and says how it ended; shows nothing, so that it can run off the window's thread.
ExportOutcome RunExport(const TextGrid &grid, const ApplicationFactory &createApplication,
                        const QString &templatePath, const ExportProgress &progress = {});

/// Tells the user how an export ended: nothing when it was done; "Ошибка при вызове Excel" when
/// the application cannot be reached or stopped answering; the warning of a missing template;
/// the application's error in the standard error report.
void ShowExportOutcome(const ExportOutcome &outcome, MessageBoxes &boxes);

/// Runs the export where it is called. Tells the user when the application cannot be reached or
/// the template is missing; an error of the application is raised as an Error with its text.
void ExportReport(const TextGrid &grid, const ApplicationFactory &createApplication,
                  const QString &templatePath, MessageBoxes &boxes);
