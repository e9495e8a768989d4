#include "report.h"

#include <cerrno>
#include <cstring>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "borders.h"
#include "cellvalues.h"
#include "common/atomicfile.h"
#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/messages.h"
#include "common/numtext.h"
#include "common/textgrid.h"
#include "reporthead.h"
#include "reportpasses.h"
#include "tables/tablebasis.h"
#include "tables/tablefolder.h"
#include "tables/totals.h"
#include "tallyworksheet.h"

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

// The head of the report above the table (reporthead.h).
void writeHead(Worksheet &sheet, const ReportSettings &settings)
{
    if (!settings.basisLine.isEmpty()) {
        sheet.setValue(BasisRow, 1, CellValue::ofText(settings.basisLine));
        // A long basis wraps in the template's cell: the row grows to show all its lines.
        sheet.setOptimalRowHeight(CellBlock{BasisRow, 1});
    }
    if (settings.details.isEmpty())
        return;
    const QList<QList<CellValue>> head =
        sheet.values(CellBlock{1, 1}.resize(HeadRows, HeadColumns));
    for (int f = 0; f < DetailFieldCount; ++f) {
        const QString text = DetailReportText(settings.details, DetailField(f));
        if (text.isEmpty())
            continue;
        const QString label = DetailLabel(DetailField(f));
        for (int r = 0; r < head.size(); ++r)
            for (int c = 0; c + 1 < head[r].size(); ++c)
                if (CellText(head[r][c]).trimmed() == label)
                    sheet.setValue(r + 1, c + 2, CellValue::ofText(text));
    }
}

// What the export does on the report sheet: the table, its sort, its lines, its frame, its
// headings and the grand total.
void buildReport(Worksheet &sheet, const TextGrid &grid)
{
    const int rowCount = grid.rowCount();
    // The rows whose volume is "нет" count as zero: a line under the grand total says so, and
    // the rows follow it, so that the user sees which they are.
    QList<QStringList> items;
    QList<int> unmeasured;
    for (int r = 1; r < rowCount; ++r) {
        items.append({QString(), QString(), QString(), grid.cell(CountCol, r), QString(),
                      grid.cell(RowVolumeCol, r)});
        if (grid.cell(RowVolumeCol, r) == QStringLiteral("нет"))
            unmeasured.append(r);
    }
    const QString withoutVolume = WithoutVolumeLine(SumTotals(items, {}));

    sheet.deleteRow(HeadingRow);
    // The table's rows, and two empty ones: the first ends the passes, the second takes the
    // grand total; and, when there are rows without a volume, one that counts them and one for
    // each of them.
    const int rowsBelow = withoutVolume.isEmpty() ? 2 : 3 + static_cast<int>(unmeasured.size());
    for (int k = 0; k < rowCount + rowsBelow; ++k)
        sheet.insertRow(HeadingRow);
    for (int c = 0; c < ItemColumnCount; ++c)
        for (int k = 0; k < rowCount; ++k)
            sheet.setValue(HeadingRow + k, 1 + c, DataValue(grid.cell(c, k)));

    sheet.sortRows(CellBlock{HeadingRow + 1, 1}.resize(rowCount - 1, ItemColumnCount),
                   {{1, true}, {2, true}, {3, true}});

    int insertedRows = 0;
    const GrandTotals grand = InsertGroupTotals(sheet, insertedRows);
    DrawRangeBorders(sheet, CellBlock{HeadingRow, 1}.resize(1, ItemColumnCount), true);
    DrawRangeBorders(
        sheet, CellBlock{HeadingRow + 1, 1}.resize(rowCount - 1 + insertedRows, ItemColumnCount),
        true);

    QStringList headings;
    for (int c = 0; c < ItemColumnCount; ++c)
        headings.append(grid.cell(c, 0));
    const QList<int> pageStarts = InsertPageHeadings(sheet, headings, insertedRows);

    const int totalRow = HeadingRow + rowCount + insertedRows + 1;
    sheet.setValue(totalRow, 1, CellValue::ofText(QStringLiteral("Всего лесопродукции ")));
    sheet.setFormat({totalRow, 1}, FormatProperty::Bold, 1);
    sheet.setValue(totalRow, 2,
                   CellValue::ofText(FormatGeneral(RoundDecimal(grand.volume, 6)) +
                                     QStringLiteral(" куб.м.")));
    sheet.setFormat({totalRow, 2}, FormatProperty::Bold, 1);
    // The lot's pieces under the count column: the buyer checks the count first.
    const int countCol = SheetCol(CountCol);
    sheet.setValue(totalRow, countCol, CellValue::ofNumber(grand.pieces));
    sheet.setFormat({totalRow, countCol}, FormatProperty::Bold, 1);
    sheet.setFormat({totalRow, countCol}, FormatProperty::FontSize, 12);
    sheet.setFormat({totalRow, 2}, FormatProperty::FontSize, 12);
    sheet.setRowHeight({totalRow, 2}, 18);
    if (!withoutVolume.isEmpty()) {
        sheet.setValue(totalRow + 1, 1, CellValue::ofText(withoutVolume));
        for (qsizetype k = 0; k < unmeasured.size(); ++k)
            for (int c : {SpeciesCol, LengthCol, DiameterCol, CountCol})
                sheet.setValue(totalRow + 2 + static_cast<int>(k), 1 + c,
                               CellValue::ofText(grid.cell(c, unmeasured[k]).trimmed()));
    }

    for (int c = 0; c < ItemColumnCount; ++c)
        StyleHeadingCell(sheet, {HeadingRow, 1 + c});
    // Each copy of the headings begins a printed page, and no page breaks elsewhere.
    sheet.fitPrintedPages(pageStarts, withoutVolume.isEmpty() ? totalRow : totalRow + 1);
}

} // namespace

QString ReportFileFilter(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("pdf"))
        return QStringLiteral("calc_pdf_Export");
    if (suffix == QStringLiteral("ods"))
        return QStringLiteral("calc8");
    if (suffix == QStringLiteral("xlsx"))
        return QStringLiteral("Calc MS Excel 2007 XML");
    return {};
}

QString ReportFileProblem(const QString &path)
{
    if (ReportFileFilter(path).isEmpty())
        return QStringLiteral("Отчёт записывается в файл PDF, ODS или XLSX (по окончанию имени), "
                              "а не «%1»")
            .arg(path);
    // A link is written through, as a lot's save does: what counts is where it leads.
    const QFileInfo target(SavedPath(path));
    if (!target.absoluteDir().exists())
        return QStringLiteral("Папки для отчёта «%1» нет").arg(path);
    if (target.isDir())
        return QStringLiteral("«%1» — папка, а не файл отчёта").arg(path);
    if (::access(QFile::encodeName(target.absolutePath()).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Отчёт не записать в папку «%1»: %2")
            .arg(target.absolutePath(), SystemErrorText(errno));
    struct stat old {};
    if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) == 0 &&
        (old.st_mode & 0222) == 0)
        return QStringLiteral("Файл «%1» только для чтения").arg(path);
    return {};
}

namespace {

// Writes the workbook into the file whole or not at all: the office writes into a folder of
// the export's own beside it, and the file then takes its name. On any failure the folder goes
// with whatever is in it; an office still writing there after an ended call finds no folder.
void storeWhole(Workbook &workbook, const QString &path)
{
    const QFileInfo target(SavedPath(path));
    QTemporaryDir folder(TemporaryFileBeside(target.absoluteFilePath()));
    if (!folder.isValid())
        throw Error(
            QStringLiteral("Не удаётся записать отчёт в «%1»: %2").arg(path, folder.errorString()));
    // The ending tells the office the type.
    const QString written = folder.filePath(QStringLiteral("report.") + target.suffix());
    workbook.store(written);
    if (QFileInfo(written).size() == 0)
        throw Error(QStringLiteral("Не удаётся записать отчёт в «%1»: LibreOffice не записал "
                                   "файл")
                        .arg(path));
    // The folder was made for this user alone; the report gets what a new file gets.
    ::chmod(QFile::encodeName(written).constData(), static_cast<mode_t>(NewFileMode()));
    if (::rename(QFile::encodeName(written).constData(),
                 QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw Error(QStringLiteral("Не удаётся записать отчёт в «%1»: %2")
                        .arg(path, SystemErrorText(errno)));
}

} // namespace

ExportOutcome RunExport(const TextGrid &grid, const ApplicationFactory &createApplication,
                        const QString &templatePath, const ExportProgress &progress,
                        const ReportSettings &settings)
{
    const auto stage = [&](const QString &text) {
        if (progress)
            progress(text);
    };
    const bool toFile = !settings.outputPath.isEmpty();
    if (const QString problem = toFile ? ReportFileProblem(settings.outputPath) : QString();
        !problem.isEmpty())
        return {ExportOutcome::Failed, problem};
    stage(QStringLiteral("Запуск LibreOffice…"));
    std::unique_ptr<SpreadsheetApplication> app;
    QString whyNoApplication;
    try {
        app = createApplication();
    } catch (const Error &e) {
        whyNoApplication = e.text();
    } catch (...) {
    }
    if (!app)
        return {ExportOutcome::NoApplication, whyNoApplication};
    if (!RegularFileExists(templatePath))
        return {ExportOutcome::NoTemplate, templatePath};

    std::shared_ptr<Workbook> workbook;
    try {
        // A report written into a file is never shown.
        app->setVisible(!toFile);
        ScreenUpdatingOff screen(*app);
        stage(OpeningTemplateStage());
        workbook = app->openWorkbook(templatePath);
        workbook->worksheet(1)->setName(QStringLiteral("Отчет"));
        const std::unique_ptr<Worksheet> sheet = workbook->worksheet(1);
        stage(QStringLiteral("Запись строк: %1…").arg(grid.rowCount() - 1));
        try {
            writeHead(*sheet, settings);
            buildReport(*sheet, grid);
            sheet->flush();
            // The second sheet: the pieces by diameter class, with their chart.
            const TallySheet classes = TallySheetOf(grid, settings.logs, settings.speciesOrder);
            if (!classes.isEmpty()) {
                stage(QStringLiteral("Лист «%1»…").arg(TallySheetName()));
                const std::unique_ptr<Worksheet> tally = workbook->addWorksheet(TallySheetName());
                WriteTallySheet(*tally, classes);
                tally->flush();
            }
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
        if (toFile) {
            stage(QStringLiteral("Запись файла %1…").arg(settings.outputPath));
            storeWhole(*workbook, settings.outputPath);
            workbook->close();
        }
    } catch (const Error &e) {
        // A hidden workbook would stay in the office unseen.
        if (toFile && workbook) {
            try {
                workbook->close();
            } catch (...) {
            }
        }
        const bool office = dynamic_cast<const OfficeFailure *>(&e) != nullptr;
        return {office ? ExportOutcome::OfficeStopped : ExportOutcome::Failed, e.text()};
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
                        outcome.text.isEmpty()
                            ? QStringLiteral("Ошибка при вызове Excel")
                            : QStringLiteral("Ошибка при вызове Excel\n") + outcome.text);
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
                  const QString &templatePath, MessageBoxes &boxes, const ReportSettings &settings)
{
    const ExportOutcome outcome = RunExport(grid, createApplication, templatePath, {}, settings);
    if (outcome.kind == ExportOutcome::Failed)
        throw Error(outcome.text);
    ShowExportOutcome(outcome, boxes);
}

ReportSettings LotReportSettings(std::optional<Material> material, const TableFolder &folder,
                                 const LotDetails &details, const QList<TallyLog> &logs,
                                 const QStringList &speciesOrder, const QString &outputPath)
{
    ReportSettings settings;
    if (material)
        settings.basisLine = BasisLine(*material, ReadTableBasis(folder));
    settings.details = details;
    settings.logs = logs;
    settings.speciesOrder = speciesOrder;
    settings.outputPath = outputPath;
    return settings;
}
