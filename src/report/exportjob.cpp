#include "exportjob.h"

#include "office.h"

ExportJob::ExportJob(MemoryGrid grid, ApplicationFactory createApplication, QString templatePath,
                     int boundMs)
    : grid_(std::move(grid)), createApplication_(std::move(createApplication)),
      templatePath_(std::move(templatePath)), boundMs_(boundMs)
{
}

ExportJob::~ExportJob()
{
    if (thread_.joinable()) {
        if (!finished_)
            cancel();
        thread_.join();
    }
}

void ExportJob::start()
{
    thread_ = std::thread([this] { run(); });
}

void ExportJob::run()
{
    ExportOutcome outcome =
        RunExport(grid_, createApplication_, templatePath_, [this](const QString &stage) {
            std::lock_guard lock(mutex_);
            stage_ = stage;
        });
    if (outcome.kind != ExportOutcome::Done) {
        // An ended connection makes the waiting call fail; what the user is told is why.
        if (cancelled_)
            outcome = {ExportOutcome::Cancelled, stage()};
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
    }
    finished_ = true;
}

QString ExportJob::stage() const
{
    std::lock_guard lock(mutex_);
    return stage_;
}

void ExportJob::cancel()
{
    cancelled_ = true;
    EndOfficeConnection();
}

bool ExportJob::enforceBound()
{
    if (finished_ || stopped_ || OfficeCallWaitMs() <= boundMs_)
        return false;
    stopped_ = true;
    EndOfficeConnection();
    return true;
}

ExportOutcome ExportJob::outcome() const
{
    std::lock_guard lock(mutex_);
    return outcome_;
}
