// Benchmark: the report of 100, 1,000 and 10,000 item rows, built once with one office call per
// operation and once through the write-behind model, against a headless LibreOffice that is
// already running; and through the model with the report's head filled (the basis line and
// every detail of the lot), as the program exports. Prints seconds and the ratio, then where
// the time of a report with its head goes, stage by stage, for 100 and 10,000 rows. Give
// "--stages" to print only these.
// Run: build/bin/bench_export

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "common/textgrid.h"
#include "recordingboxes.h"
#include "report/office.h"
#include "report/report.h"
#include "reportfixture.h"
#include "reportreader.h"

namespace {

// A lot of several species and lengths in no order, as a forester's grid holds it.
MemoryGrid lot(int items)
{
    const QStringList species{"Сосна", "Ель", "Лиственница", "Берёза", "Осина", "Дуб", "Липа"};
    const QStringList lengths{"3.0", "4.0", "5.0", "6.0"};
    MemoryGrid grid(6, items + 1);
    for (int c = 0; c < 6; ++c)
        grid.setCell(c, 0, ReportHeadings[c]);
    unsigned seed = 2024;
    for (int r = 1; r <= items; ++r) {
        seed = seed * 1103515245 + 12345;
        const unsigned x = seed >> 8;
        const double unit = 0.01 * (1 + x % 90);
        const int count = 1 + x % 10;
        grid.setCell(0, r, species[x % species.size()]);
        grid.setCell(1, r, lengths[(x / 7) % lengths.size()]);
        grid.setCell(2, r, QString::number(8 + 2 * ((x / 28) % 25)));
        grid.setCell(3, r, QString::number(count).rightJustified(6));
        grid.setCell(4, r, QString::number(unit, 'f', 2));
        grid.setCell(5, r, QString::number(unit * count, 'f', 4).rightJustified(12));
    }
    return grid;
}

// The head of a lot whose every detail is given.
ReportSettings fullHead()
{
    ReportSettings settings;
    settings.basisLine = QStringLiteral("Материал: Круглые лесоматериалы; основание таблиц "
                                        "объёмов: ГОСТ 2708-75 «Лесоматериалы круглые. Таблицы "
                                        "объёмов», таблица 1");
    settings.details.values = {
        "ООО «Северный лес»", "Вельское",   "Пуйское",      "12",        "7", "3",
        "сплошная",           "ИП Смирнов", "нижний склад", "2026-12-15"};
    return settings;
}

double seconds(const OfficeOptions &office, const QString &templatePath, const TextGrid &grid,
               bool fast, const ReportSettings &settings = {})
{
    RecordingBoxes boxes;
    QElapsedTimer timer;
    timer.start();
    const std::shared_ptr<Workbook> opened =
        ExportKeeping(grid, office, templatePath, fast, boxes, settings);
    const double elapsed = timer.nsecsElapsed() / 1e9;
    if (opened)
        ReportReader(opened).close();
    return elapsed;
}

// Where the time of a report through the model goes: from each stage the export tells to the
// next, the last to its end; of five reports, the quickest (the machine's own pauses left out).
void printStages(const OfficeOptions &office, const QString &templatePath, const TextGrid &grid,
                 const ReportSettings &settings)
{
    QList<std::pair<QString, qint64>> quickest;
    for (int run = 0; run < 5; ++run) {
        std::shared_ptr<Workbook> opened;
        QList<std::pair<QString, qint64>> marks;
        QElapsedTimer timer;
        timer.start();
        RunExport(
            grid,
            [&]() -> std::unique_ptr<SpreadsheetApplication> {
                return BufferedApplication(
                    std::make_unique<KeepingApplication>(StartOffice(office), opened));
            },
            templatePath,
            [&](const QString &stage) {
                marks.append({stage, timer.nsecsElapsed()});
            },
            settings);
        marks.append({QString(), timer.nsecsElapsed()});
        if (opened)
            ReportReader(opened).close();
        if (quickest.isEmpty() || marks.back().second < quickest.back().second)
            quickest = marks;
    }
    std::printf("stages of %d rows (the quickest of five):\n", grid.rowCount() - 1);
    for (qsizetype i = 0; i + 1 < quickest.size(); ++i)
        std::printf("  %8.3f s  %s\n", (quickest[i + 1].second - quickest[i].second) / 1e9,
                    qPrintable(quickest[i].first));
    std::printf("  %8.3f s  in all\n", quickest.back().second / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir profile;
    const OfficeOptions office = PrivateOffice(profile.filePath(QStringLiteral("profile")));
    const QString templatePath = ReportTemplatePath(QCoreApplication::applicationDirPath());
    StartOffice(office);
    seconds(office, templatePath, lot(10), true); // warm the office up

    std::printf("%8s %12s %12s %8s %16s\n", "rows", "direct, s", "fast, s", "ratio",
                "fast+head, s");
    const bool stagesOnly = app.arguments().contains(QStringLiteral("--stages"));
    for (const int rows : {100, 1000, 10000}) {
        if (stagesOnly)
            break;
        const MemoryGrid grid = lot(rows);
        const double direct = seconds(office, templatePath, grid, false);
        const double fast = seconds(office, templatePath, grid, true);
        const double headed = seconds(office, templatePath, grid, true, fullHead());
        std::printf("%8d %12.3f %12.3f %8.1f %16.3f\n", rows, direct, fast, direct / fast, headed);
        std::fflush(stdout);
    }
    for (const int rows : {100, 10000})
        printStages(office, templatePath, lot(rows), fullHead());
    TerminateHeadlessOffice(office);
    return 0;
}
