// "--report LOT --output FILE": the report of a lot file, written through the office with no
// window. The lot is opened as the window opens it (recounted by the tables, the material's
// lists loaded); the office is the user's where there is a display, else one of the command's
// own, ended with it.

#include <csignal>
#include <optional>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "commandline.h"
#include "common/errors.h"
#include "lotrules/materiallists.h"
#include "lots/lotfile.h"
#include "printedboxes.h"
#include "report/bufferedsheet.h"
#include "report/exportjob.h"
#include "report/office.h"
#include "report/report.h"

namespace {

// Set by a signal that asks the command to end.
volatile std::sig_atomic_t stopRequested = 0;

// Why the command ends without a report: said on stderr, with its exit status.
struct Refused {
    int code;
    QString text;
};

const QString Interrupted = QStringLiteral("Отчёт не записан: команда прервана.");

// Ctrl+C (or the end of the session) ends the command as a failure from its first moment,
// reading a big lot included.
void StopOnSignals()
{
    struct sigaction stopping {};
    stopping.sa_handler = [](int) { stopRequested = 1; };
    sigemptyset(&stopping.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &stopping, nullptr);
}

// The lot read and opened as the window opens it: the volumes are those of the tables now, and
// any message about the tables means they cannot serve a report.
Lot OpenLot(const CommandLine &line, const TableFolder &folder, QStringList &species)
{
    LotParse parse = ReadLotFile(line.reportLot);
    if (!parse.ok())
        throw Refused{2, LotErrorText(line.reportLot, parse) + u'.'};
    PrintedBoxes boxes;
    MaterialLists lists(folder, boxes);
    const int rows = static_cast<int>(parse.lot.rows.size());
    RunAction(boxes, [&] { lists.loadSpecies(); });
    // A table that failed in the recount is the one reason told: what loading the lists says
    // of it as well is held back until then.
    boxes.hold();
    const LotRecount recount = lists.openLot(parse.lot);
    if (recount.taken() && recount.firstFailure.isEmpty())
        boxes.release();
    if (!recount.taken())
        throw Refused{
            2, LotErrorText(line.reportLot, recount.refusalInFile(parse.linesBeforeRows, rows)) +
                   u'.'};
    if (!recount.firstFailure.isEmpty())
        throw Refused{2, QStringLiteral("Таблицы «%1» не годятся для отчёта: %2")
                             .arg(folder.path(), recount.firstFailure)};
    if (boxes.count > 0 || !recount.listsLoaded)
        throw Refused{2, QStringLiteral("Таблицы «%1» не годятся для отчёта: о них есть "
                                        "сообщения выше.")
                             .arg(folder.path())};
    species = lists.species().items;
    return std::move(parse.lot);
}

// With a display the report is made in the user's office, which goes on. Without one the
// command has an office of its own (its own pipe and profile), ended with it: several commands
// at once never share one, and no office of the user's is ever ended.
OfficeOptions ReportOffice(std::optional<QTemporaryDir> &profile)
{
    OfficeOptions options = DefaultOfficeOptions();
    if (!options.headless)
        return options;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(cache + QStringLiteral("/derbal"));
    profile.emplace(cache + QStringLiteral("/derbal/report-XXXXXX"));
    if (!profile->isValid())
        throw Refused{1, QStringLiteral("Не удаётся создать папку для LibreOffice в «%1»: %2.")
                             .arg(cache, profile->errorString())};
    return OwnHeadlessOfficeOptions(profile->path());
}

// What the command says of how the export ended, and its exit status.
Refused Ended(const ExportJob &job, const ExportOutcome &outcome, const QString &output)
{
    switch (outcome.kind) {
    case ExportOutcome::Done:
        return {0, QStringLiteral("Отчёт записан: ") + output};
    case ExportOutcome::NoApplication:
        return {1, QStringLiteral("LibreOffice не найден или не отвечает: отчёт не записан.") +
                       (outcome.text.isEmpty() ? QString() : u' ' + ErrorReportText(outcome.text))};
    case ExportOutcome::OfficeStopped:
        if (job.timedOut())
            return {1, QStringLiteral("Отчёт не записан: LibreOffice не отвечал дольше %1 с, "
                                      "команда его остановила.")
                           .arg(ExportJob::DefaultBoundMs / 1000)};
        return {1, QStringLiteral("Отчёт не записан: ") + outcome.text};
    case ExportOutcome::NoTemplate:
        return {2, QStringLiteral("Нет шаблона отчёта «%1».").arg(outcome.text)};
    case ExportOutcome::Failed:
        return {2, QStringLiteral("Отчёт не записан: ") + outcome.text};
    case ExportOutcome::Cancelled:
        break;
    }
    return {1, QStringLiteral("Отчёт не записан: ") + outcome.text};
}

// The report of the rows written through the office; Ctrl+C (or the end of the session) stops
// the export between two office calls, or while the office starts, and the office the command
// started still goes with it.
Refused WriteReport(Lot &lot, const ReportSettings &settings, const QString &templatePath)
{
    std::optional<QTemporaryDir> profile;
    const OfficeOptions options = ReportOffice(profile);
    qint64 started = 0;
    ExportJob job(
        std::move(lot.rows), [&] { return BufferedApplication(StartOffice(options, &started)); },
        templatePath, ExportJob::DefaultBoundMs, settings);
    if (!job.start())
        return {1, QStringLiteral("Отчёт уже формируется.")};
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
        return {1, Interrupted};
    return Ended(job, outcome, settings.outputPath);
}

} // namespace

int RunReportCommand(const CommandLine &line)
{
    StopOnSignals();
    const TableFolder folder = TableFolder::chosen(line.tableDirectory);
    const QString output = QFileInfo(line.output).absoluteFilePath();
    Refused ending{1, {}};
    try {
        // Told before the lot is read and the office started.
        if (const QString problem = ReportFileProblem(line.output); !problem.isEmpty())
            throw Refused{2, problem + u'.'};
        const QString templatePath = ReportTemplatePath(QCoreApplication::applicationDirPath());
        if (!RegularFileExists(templatePath))
            throw Refused{2, QStringLiteral("Нет шаблона отчёта «%1».").arg(templatePath)};
        QStringList species;
        Lot lot = OpenLot(line, folder, species);
        if (stopRequested)
            throw Refused{1, Interrupted};
        const ReportSettings settings =
            LotReportSettings(lot.material, folder, lot.details, lot.logs, species, output);
        ending = WriteReport(lot, settings, templatePath);
    } catch (const Refused &refused) {
        ending = refused;
    }
    print(ending.code == 0 ? stdout : stderr, ending.text);
    return ending.code;
}
