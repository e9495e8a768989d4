#include "commandline.h"

#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/messages.h"
#include "common/version.h"
#include "lotrules/materiallists.h"
#include "printedboxes.h"
#include "report/bufferedsheet.h"
#include "report/exportjob.h"
#include "report/office.h"
#include "report/report.h"
#include "tables/tablebasis.h"
#include "tables/tablecheck.h"
#include "translations.h"
#include "worktable/worktable.h"

namespace {

// Set by a signal that asks the command to end.
volatile std::sig_atomic_t stopRequested = 0;

} // namespace

std::optional<int> ReadCommandLine(int argc, char *argv[], CommandLine &line)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("derbal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DERBAL_VERSION));
    InstallQtRussianTranslations();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Дербаль — обмер и учёт лесоматериалов: объёмы по таблицам, итоги по "
                       "породам, отчёт в LibreOffice Calc."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("партия"),
                                 QStringLiteral("Файл партии, который открыть в окне."),
                                 QStringLiteral("[партия.tsv]"));
    parser.addVersionOption();
    const QCommandLineOption tables(
        QStringLiteral("tables"),
        QStringLiteral("Брать таблицы объёмов из каталога <каталог>, а не из tab/ при программе."),
        QStringLiteral("каталог"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Проверить установку: таблицы, шаблон отчёта и первую строку каждого "
                       "материала; затем выйти."));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Записать отчёт по партии из файла <партия> (без окна, через LibreOffice) в "
                       "файл, заданный --output; затем выйти."),
        QStringLiteral("партия"));
    const QCommandLineOption output(
        QStringLiteral("output"), QStringLiteral("Файл отчёта для --report: .pdf, .ods или .xlsx."),
        QStringLiteral("файл"));
    const QCommandLineOption import(
        QStringLiteral("import"),
        QStringLiteral("Взять брёвна из файла харвестера (.hpr) или списка брёвен (.csv, .txt) и "
                       "записать партию в файл, заданный --output (.tsv); затем выйти."),
        QStringLiteral("файл"));
    const QCommandLineOption material(
        QStringLiteral("material"),
        QStringLiteral("Материал партии для --import (по умолчанию «Круглые лесоматериалы»)."),
        QStringLiteral("материал"));
    const QCommandLineOption allowance(
        QStringLiteral("allowance"),
        QStringLiteral("Припуск по длине для --import, см (по умолчанию 0)."),
        QStringLiteral("см"));
    const QCommandLineOption species(
        QStringLiteral("species"),
        QStringLiteral("Порода для группы пород файла при --import: ГРУППА=Порода, или ГРУППА=- "
                       "чтобы её брёвна не брать; можно несколько раз."),
        QStringLiteral("группа=порода"));
    const QCommandLineOption columns(
        QStringLiteral("columns"),
        QStringLiteral("Столбцы списка брёвен для --import, когда заголовок их не называет: "
                       "порода,длина,диаметр[,кол-во] — номера столбцов (с 1) или их заголовки."),
        QStringLiteral("столбцы"));
    parser.addOption(tables);
    parser.addOption(check);
    parser.addOption(report);
    parser.addOption(output);
    parser.addOption(import);
    parser.addOption(material);
    parser.addOption(allowance);
    parser.addOption(species);
    parser.addOption(columns);
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, parser.errorText());
        print(stderr, QStringLiteral("Справка: derbal --help"));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("Дербаль " DERBAL_VERSION));
        return 0;
    }
    // One lot file may be named, to be opened in the window (as the file manager does).
    const QStringList files = parser.positionalArguments();
    const bool windowless = parser.isSet(check) || parser.isSet(report) || parser.isSet(import);
    if (files.size() > (windowless ? 0 : 1)) {
        print(stderr, QStringLiteral("Лишний аргумент: %1").arg(files.value(windowless ? 0 : 1)));
        return 2;
    }
    if (!files.isEmpty())
        line.lotFile = QFileInfo(files[0]).absoluteFilePath();
    line.check = parser.isSet(check);
    if (parser.isSet(report) + parser.isSet(import) + line.check > 1) {
        print(stderr, QStringLiteral("--check, --report и --import не задаются вместе."));
        return 2;
    }
    if (parser.isSet(import)) {
        if (!parser.isSet(output)) {
            print(stderr, QStringLiteral("--import и --output задаются вместе: derbal --import "
                                         "замеры.hpr --output партия.tsv"));
            return 2;
        }
        line.importFile = parser.value(import);
        line.output = parser.value(output);
        line.material = parser.value(material);
        line.speciesAnswers = parser.values(species);
        line.columns = parser.value(columns);
        if (parser.isSet(allowance)) {
            bool ok = false;
            line.allowanceCm = parser.value(allowance).toInt(&ok);
            if (!ok || line.allowanceCm < 0 || line.allowanceCm > 200) {
                print(stderr, QStringLiteral("Припуск «%1»: целое число сантиметров от 0 до 200.")
                                  .arg(parser.value(allowance)));
                return 2;
            }
        }
    } else if (parser.isSet(material) || parser.isSet(allowance) || parser.isSet(species) ||
               parser.isSet(columns)) {
        print(stderr, QStringLiteral("--material, --allowance, --species и --columns задаются с "
                                     "--import."));
        return 2;
    } else if (parser.isSet(report) != parser.isSet(output)) {
        print(stderr, QStringLiteral("--report и --output задаются вместе: derbal --report "
                                     "партия.tsv --output отчёт.pdf"));
        return 2;
    }
    line.reportLot = parser.value(report);
    if (line.importFile.isEmpty())
        line.output = parser.value(output);
    if (parser.isSet(tables)) {
        const QFileInfo folder(parser.value(tables));
        if (!folder.isDir()) {
            print(stderr, QStringLiteral("Каталога таблиц «%1» нет.").arg(parser.value(tables)));
            return 2;
        }
        if (!folder.isReadable() || !folder.isExecutable()) {
            print(stderr,
                  QStringLiteral("Каталог таблиц «%1» не читается.").arg(parser.value(tables)));
            return 2;
        }
        line.tableDirectory = folder.absoluteFilePath();
    }
    return std::nullopt;
}

int RunInstallCheck(const CommandLine &line)
{
    PrintedBoxes boxes;
    int faults = 0;
    const TableFolder folder = TableFolder::chosen(line.tableDirectory);
    print(stdout, QStringLiteral("Таблицы: ") + folder.path());
    const QString report = ReportTemplatePath(QCoreApplication::applicationDirPath());
    const bool templateThere = QFileInfo(report).isFile();
    print(stdout, QStringLiteral("Шаблон отчёта: %1 — %2")
                      .arg(report, templateThere ? QStringLiteral("есть") : QStringLiteral("нет")));
    faults += templateThere ? 0 : 1;
    for (const TableFinding &finding : CheckTableDirectory(folder.path()))
        if (finding.fault) {
            print(stdout, QStringLiteral("  ошибка в таблицах: ") + FindingText(finding));
            ++faults;
        }
    const TableBasis basis = ReadTableBasis(folder);
    print(stdout, QStringLiteral("Основание таблиц: %1 — %2")
                      .arg(folder.filePath(TableBasisName()),
                           basis.found ? QStringLiteral("есть") : QStringLiteral("нет")));
    for (const QString &problem : basis.problems) {
        print(stdout, QStringLiteral("  ошибка в основании таблиц: ") + problem);
        ++faults;
    }
    // The first row of every material as its command fills it; the caption names the last
    // material whose table could be started, as the window's does.
    WorkTable table(folder, boxes);
    RunAction(boxes, [&] { table.loadSpecies(); });
    QString caption;
    for (Material material : AllMaterials) {
        if (RunAction(boxes, [&] { table.startMaterial(material); }))
            caption = MaterialName(material) + u':';
        QStringList row;
        for (int c = 0; c < ItemColumnCount; ++c)
            row.append(table.cell(c, 1).trimmed());
        print(stdout, caption + u' ' + row.join(QStringLiteral(" | ")));
        print(stdout, QStringLiteral("  ") + BasisLine(material, basis));
    }
    faults += boxes.count;
    print(stdout, faults == 0 ? QStringLiteral("Всё в порядке.")
                              : QStringLiteral("Найдено неладного: %1.").arg(faults));
    return faults == 0 ? 0 : 1;
}

int RunReportCommand(const CommandLine &line)
{
    const auto fail = [](int code, const QString &text) {
        print(stderr, text);
        return code;
    };
    // Ctrl+C (or the end of the session) ends the command as a failure from its first moment,
    // reading a big lot included.
    struct sigaction stopping {};
    stopping.sa_handler = [](int) { stopRequested = 1; };
    sigemptyset(&stopping.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &stopping, nullptr);
    const auto interrupted = [&] {
        return fail(1, QStringLiteral("Отчёт не записан: команда прервана."));
    };
    const TableFolder folder = TableFolder::chosen(line.tableDirectory);
    const QString output = QFileInfo(line.output).absoluteFilePath();
    // Told before the lot is read and the office started.
    if (const QString problem = ReportFileProblem(line.output); !problem.isEmpty())
        return fail(2, problem + u'.');
    const QString templatePath = ReportTemplatePath(QCoreApplication::applicationDirPath());
    if (!RegularFileExists(templatePath))
        return fail(2, QStringLiteral("Нет шаблона отчёта «%1».").arg(templatePath));

    LotParse parse = ReadLotFile(line.reportLot);
    if (!parse.ok())
        return fail(2, LotErrorText(line.reportLot, parse) + u'.');
    // The volumes are those of the tables now, as when the lot is opened in the window; any
    // message about the tables means they cannot serve a report. The lot is recounted, with
    // the material's lists loaded as the window loads them, and nothing else is built.
    PrintedBoxes boxes;
    MaterialLists lists(folder, boxes);
    Lot &lot = parse.lot;
    const int rows = static_cast<int>(lot.rows.size());
    RunAction(boxes, [&] { lists.loadSpecies(); });
    // A table that failed in the recount is the one reason told: what loading the lists says
    // of it as well is held back until then.
    boxes.hold();
    const LotRecount recount = lists.openLot(lot);
    if (recount.taken() && recount.firstFailure.isEmpty())
        boxes.release();
    if (!recount.taken())
        return fail(
            2, LotErrorText(line.reportLot, recount.refusalInFile(parse.linesBeforeRows, rows)) +
                   u'.');
    if (!recount.firstFailure.isEmpty())
        return fail(2, QStringLiteral("Таблицы «%1» не годятся для отчёта: %2")
                           .arg(folder.path(), recount.firstFailure));
    if (boxes.count > 0 || !recount.listsLoaded)
        return fail(2, QStringLiteral("Таблицы «%1» не годятся для отчёта: о них есть сообщения "
                                      "выше.")
                           .arg(folder.path()));
    if (stopRequested)
        return interrupted();

    const ReportSettings settings = LotReportSettings(lot.material, folder, lot.details, lot.logs,
                                                      lists.species().items, output);
    // With a display the report is made in the user's office, which goes on. Without one the
    // command has an office of its own (its own pipe and profile), ended with it: several
    // commands at once never share one, and no office of the user's is ever ended.
    OfficeOptions options = DefaultOfficeOptions();
    std::optional<QTemporaryDir> profile;
    if (options.headless) {
        const QString cache =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        QDir().mkpath(cache + QStringLiteral("/derbal"));
        profile.emplace(cache + QStringLiteral("/derbal/report-XXXXXX"));
        if (!profile->isValid())
            return fail(1, QStringLiteral("Не удаётся создать папку для LibreOffice в «%1»: %2.")
                               .arg(cache, profile->errorString()));
        options = OwnHeadlessOfficeOptions(profile->path());
    }
    qint64 started = 0;
    ExportJob job(
        std::move(lot.rows), [&] { return BufferedApplication(StartOffice(options, &started)); },
        templatePath, ExportJob::DefaultBoundMs, settings);
    if (!job.start())
        return fail(1, QStringLiteral("Отчёт уже формируется."));
    // Ctrl+C (or the end of the session) stops the export between two office calls, or while
    // the office starts, and the office the command started still goes with it.
    bool cancelled = false;
    while (!job.finished()) {
        if (stopRequested && !cancelled) {
            job.cancel();
            cancelled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const ExportOutcome outcome = job.outcome();
    EndStartedHeadlessOffice(options, started);
    if (cancelled && outcome.kind != ExportOutcome::Done)
        return interrupted();
    switch (outcome.kind) {
    case ExportOutcome::Done:
        print(stdout, QStringLiteral("Отчёт записан: ") + output);
        return 0;
    case ExportOutcome::NoApplication:
        return fail(
            1, QStringLiteral("LibreOffice не найден или не отвечает: отчёт не записан.") +
                   (outcome.text.isEmpty() ? QString() : u' ' + ErrorReportText(outcome.text)));
    case ExportOutcome::OfficeStopped:
        if (job.timedOut())
            return fail(1, QStringLiteral("Отчёт не записан: LibreOffice не отвечал дольше %1 с, "
                                          "команда его остановила.")
                               .arg(ExportJob::DefaultBoundMs / 1000));
        return fail(1, QStringLiteral("Отчёт не записан: ") + outcome.text);
    case ExportOutcome::NoTemplate:
        return fail(2, QStringLiteral("Нет шаблона отчёта «%1».").arg(outcome.text));
    case ExportOutcome::Failed:
        return fail(2, QStringLiteral("Отчёт не записан: ") + outcome.text);
    case ExportOutcome::Cancelled:
        break;
    }
    return fail(1, QStringLiteral("Отчёт не записан: ") + outcome.text);
}
