#pragma once
// The report export: the item grid becomes a report in the spreadsheet application, built from
// the template workbook beside the executable and left open, unsaved, for the user.

#include <functional>
#include <memory>

#include <QString>

#include "automation.h"

class TextGrid;

/// Starts or reaches the spreadsheet application; throws when it cannot.
using ApplicationFactory = std::function<std::unique_ptr<SpreadsheetApplication>()>;

/// The template beside the executable.
QString ReportTemplatePath(const QString &executableDirectory);

/// Exports the grid (row 0 the headings, rows 1… the items) into a new workbook based on the
/// template. Tells the user when the application cannot be reached or the template is missing;
/// an error of the application ends the export with the application's text.
void ExportReport(const TextGrid &grid, const ApplicationFactory &createApplication,
                  const QString &templatePath);
