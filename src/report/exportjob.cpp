#include "exportjob.h"

#include <chrono>

namespace {

// Whether an export job runs in this program: one report at a time.
std::atomic<bool> exportRunning{false};

constexpr auto WatchInterval = std::chrono::milliseconds(50);

// How long a call in progress at a cancel is left to return before its connection is ended
// under it: longer than any call of an office that answers.
constexpr qint64 CancelGraceMs = 2000;

} // namespace

ExportJob::ExportJob(QList<ItemRow> rows, ApplicationFactory createApplication,
                     QString templatePath, int boundMs, ReportSettings settings)
    : ExportJob(std::make_unique<ItemRowsGrid>(std::move(rows)), std::move(createApplication),
                std::move(templatePath), boundMs, std::move(settings))
{
}

ExportJob::ExportJob(MemoryGrid grid, ApplicationFactory createApplication, QString templatePath,
                     int boundMs, ReportSettings settings)
    : ExportJob(std::make_unique<MemoryGrid>(std::move(grid)), std::move(createApplication),
                std::move(templatePath), boundMs, std::move(settings))
{
}

ExportJob::ExportJob(std::unique_ptr<const TextGrid> grid, ApplicationFactory createApplication,
                     QString templatePath, int boundMs, ReportSettings settings)
    : grid_(std::move(grid)), createApplication_(std::move(createApplication)),
      templatePath_(std::move(templatePath)), boundMs_(boundMs), settings_(std::move(settings))
{
}

ExportJob::~ExportJob()
{
    if (!started_)
        return;
    if (!finished_)
        cancel();
    thread_.join();
    watchdog_.join();
    exportRunning = false;
}

bool ExportJob::start()
{
    if (started_ || exportRunning.exchange(true))
        return false;
    started_ = true;
    thread_ = std::thread([this] { run(); });
    watchdog_ = std::thread([this] { watch(); });
    return true;
}

void ExportJob::run()
{
    // Every office call of this thread goes through the job's connection.
    OfficeLink::Use use(link_);
    ExportOutcome outcome = RunExport(
        *grid_, createApplication_, templatePath_,
        [this](const QString &stage) {
            std::lock_guard lock(mutex_);
            stage_ = stage;
        },
        settings_);
    if (outcome.kind != ExportOutcome::Done) {
        // An ended connection makes the waiting call fail; what the user is told is why.
        if (cancelled_)
            outcome = {ExportOutcome::Cancelled, stage()};
        else if (stopped_ && stage() == OpeningTemplateStage())
            outcome = {ExportOutcome::OfficeStopped,
                       QStringLiteral("Не удаётся открыть книгу \"%1\": LibreOffice не отвечает "
                                      "дольше %2 с, связь с ним разорвана. Следующий экспорт "
                                      "подключится заново.")
                           .arg(templatePath_)
                           .arg(boundMs_ / 1000.0)};
        else if (stopped_)
            outcome = {ExportOutcome::OfficeStopped,
                       QStringLiteral("LibreOffice не отвечает дольше %1 с: связь с ним "
                                      "разорвана, таблица осталась как была. Следующий экспорт "
                                      "подключится заново.")
                           .arg(boundMs_ / 1000.0)};
    }
    {
        std::lock_guard lock(mutex_);
        outcome_ = outcome;
        finished_ = true;
    }
    done_.notify_all();
}

void ExportJob::watch()
{
    std::unique_lock lock(mutex_);
    bool ended = false;
    while (!done_.wait_for(lock, WatchInterval, [this] { return finished_.load(); })) {
        if (ended)
            continue;
        const qint64 waited = link_.callWaitMs();
        const bool bound = waited > boundMs_ + link_.allowanceMs();
        if (bound || (cancelled_ && waited > CancelGraceMs)) {
            ended = true;
            if (bound)
                stopped_ = true;
            // The export's thread may need the lock on its way out of the ended call.
            lock.unlock();
            link_.end();
            lock.lock();
        }
    }
}

QString ExportJob::stage() const
{
    std::lock_guard lock(mutex_);
    return stage_;
}

void ExportJob::cancel()
{
    // The export stops before its next office call; a call that does not return in time is
    // ended by the watchdog.
    cancelled_ = true;
    link_.stop();
}

ExportOutcome ExportJob::outcome() const
{
    std::lock_guard lock(mutex_);
    return outcome_;
}
