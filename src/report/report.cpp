#include "report.h"

#include "borders.h"
#include "cellvalues.h"
#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/messages.h"
#include "common/numtext.h"
#include "common/textgrid.h"
#include "reportpasses.h"
#include "tables/tablefolder.h"
#include "tables/totals.h"

namespace {

// Switches the application's repainting back on however the export ends.
class ScreenUpdatingOff {
  public:
    explicit ScreenUpdatingOff(SpreadsheetApplication &app) : app_(app)
    {
        app_.setScreenUpdating(false);
    }
    ~ScreenUpdatingOff()
    {
        if (on_)
            return;
        try {
            app_.setScreenUpdating(true);
        } catch (...) {
            // The export's own error is the one the user is told about.
        }
    }
    void switchOn()
    {
        app_.setScreenUpdating(true);
        on_ = true;
    }

  private:
    SpreadsheetApplication &app_;
    bool on_ = false;
};

} // namespace

QString ReportTemplatePath(const QString &executableDirectory)
{
    QString dir = executableDirectory;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir + QStringLiteral("шаблон.xls");
}

namespace {

// What the export does on the report sheet: the table, its sort, its lines, its frame, its
// headings and the grand total.
void buildReport(Worksheet &sheet, const TextGrid &grid)
{
    const int rowCount = grid.rowCount();
    // The rows whose volume is "нет" count as zero: a line under the grand total says so.
    QList<QStringList> items;
    for (int r = 1; r < rowCount; ++r)
        items.append({QString(), QString(), QString(), grid.cell(CountCol, r), QString(),
                      grid.cell(RowVolumeCol, r)});
    const QString withoutVolume = WithoutVolumeLine(SumTotals(items, {}));

    sheet.deleteRow(HeadingRow);
    // The table's rows, and two empty ones: the first ends the passes, the second takes the
    // grand total; and one for the rows without a volume when there are any.
    const int rowsBelow = withoutVolume.isEmpty() ? 2 : 3;
    for (int k = 0; k < rowCount + rowsBelow; ++k)
        sheet.insertRow(HeadingRow);
    for (int c = 0; c < ItemColumnCount; ++c)
        for (int k = 0; k < rowCount; ++k)
            sheet.setValue(HeadingRow + k, 1 + c, DataValue(grid.cell(c, k)));

    sheet.sortRows(CellBlock{HeadingRow + 1, 1}.resize(rowCount - 1, ItemColumnCount),
                   {{1, true}, {2, true}, {3, true}});

    int insertedRows = 0;
    const double grandVolume = InsertGroupTotals(sheet, insertedRows);
    DrawRangeBorders(sheet, CellBlock{HeadingRow, 1}.resize(1, ItemColumnCount), true);
    DrawRangeBorders(
        sheet, CellBlock{HeadingRow + 1, 1}.resize(rowCount - 1 + insertedRows, ItemColumnCount),
        true);

    QStringList headings;
    for (int c = 0; c < ItemColumnCount; ++c)
        headings.append(grid.cell(c, 0));
    InsertPageHeadings(sheet, headings, insertedRows);

    const int totalRow = HeadingRow + rowCount + insertedRows + 1;
    sheet.setValue(totalRow, 1, CellValue::ofText(QStringLiteral("Всего лесопродукции ")));
    sheet.setFormat({totalRow, 1}, FormatProperty::Bold, 1);
    sheet.setValue(
        totalRow, 2,
        CellValue::ofText(FormatGeneral(RoundDecimal(grandVolume, 6)) + QStringLiteral(" куб.м.")));
    sheet.setFormat({totalRow, 2}, FormatProperty::Bold, 1);
    sheet.setFormat({totalRow, 2}, FormatProperty::FontSize, 12);
    sheet.setRowHeight({totalRow, 2}, 18);
    if (!withoutVolume.isEmpty())
        sheet.setValue(totalRow + 1, 1, CellValue::ofText(withoutVolume));

    for (int c = 0; c < ItemColumnCount; ++c)
        StyleHeadingCell(sheet, {HeadingRow, 1 + c});
}

} // namespace

ExportOutcome RunExport(const TextGrid &grid, const ApplicationFactory &createApplication,
                        const QString &templatePath, const ExportProgress &progress)
{
    const auto stage = [&](const QString &text) {
        if (progress)
            progress(text);
    };
    stage(QStringLiteral("Запуск LibreOffice…"));
    std::unique_ptr<SpreadsheetApplication> app;
    try {
        app = createApplication();
    } catch (...) {
    }
    if (!app)
        return {ExportOutcome::NoApplication, QString()};
    if (!RegularFileExists(templatePath))
        return {ExportOutcome::NoTemplate, templatePath};

    try {
        app->setVisible(true);
        ScreenUpdatingOff screen(*app);
        stage(OpeningTemplateStage());
        const std::shared_ptr<Workbook> workbook = app->openWorkbook(templatePath);
        workbook->worksheet(1)->setName(QStringLiteral("Отчет"));
        const std::unique_ptr<Worksheet> sheet = workbook->worksheet(1);
        stage(QStringLiteral("Запись строк: %1…").arg(grid.rowCount() - 1));
        try {
            buildReport(*sheet, grid);
            sheet->flush();
            workbook->markFinished();
        } catch (...) {
            // What was done before the error stays in the sheet, also what is still buffered.
            try {
                sheet->flush();
            } catch (...) {
            }
            throw;
        }
        screen.switchOn();
    } catch (const Error &e) {
        return {ExportOutcome::Failed, e.text()};
    }
    return {ExportOutcome::Done, QString()};
}

void ShowExportOutcome(const ExportOutcome &outcome, MessageBoxes &boxes)
{
    switch (outcome.kind) {
    case ExportOutcome::Done:
        break;
    case ExportOutcome::NoApplication:
        boxes.captioned(QStringLiteral("Ошибка экспорта"),
                        QStringLiteral("Ошибка при вызове Excel"));
        break;
    case ExportOutcome::OfficeStopped:
        boxes.captioned(QStringLiteral("Ошибка экспорта"),
                        QStringLiteral("Ошибка при вызове Excel\n") + outcome.text);
        break;
    case ExportOutcome::NoTemplate:
        boxes.warning(QStringLiteral("Не обнаружено шаблона Excel\n\rПуть: ") + outcome.text);
        break;
    case ExportOutcome::Failed:
        ShowErrorReport(boxes, outcome.text);
        break;
    case ExportOutcome::Cancelled:
        boxes.plain(QStringLiteral("Формирование отчёта прервано: ") + outcome.text);
        break;
    }
}

void ExportReport(const TextGrid &grid, const ApplicationFactory &createApplication,
                  const QString &templatePath, MessageBoxes &boxes)
{
    const ExportOutcome outcome = RunExport(grid, createApplication, templatePath);
    if (outcome.kind == ExportOutcome::Failed)
        throw Error(outcome.text);
    ShowExportOutcome(outcome, boxes);
}
