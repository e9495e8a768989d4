/*
 * Runs a report job from the window's thread and prepares the office for it beforehand.
 * lotHoldsPieces arms a timer that may start the warm-up; start creates the job, whose application
 * factory first waits for that warm-up; watch polls the job until it ends, clears up and announces
 * the outcome. The office's process id, noted when one was started, is used by the destructor to
 * end it if idle.
 */
#include "exportcontroller.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

#include "common/itemcolumns.h"
#include "common/textgrid.h"
#include "report/bufferedsheet.h"
#include "report/exportjob.h"
#include "report/office.h"
#include "report/officewarmup.h"
#include "widgets/userboxes.h"

std::unique_ptr<SpreadsheetApplication> DefaultExportApplication(qint64 *startedPid)
{
    return BufferedApplication(StartOffice(DefaultOfficeOptions(), startedPid));
}

ExportController::ExportController(QWidget *window)
    : QObject(window), boundMs(ExportJob::DefaultBoundMs), window_(window)
{
    application = [this] {
        qint64 started = 0;
        // Runs on every way out, so the process is remembered even if the call below throws. A
        // value of 0 is not stored, which keeps the id of an office started earlier.
        const auto told = qScopeGuard([&] {
            if (started > 0)
                startedOffice_ = started;
        });
        return DefaultExportApplication(&started);
    };
    warmUpTimer_ = new QTimer(this);
    warmUpTimer_->setSingleShot(true);
    warmUpTimer_->setInterval(5000);
    connect(warmUpTimer_, &QTimer::timeout, this, [this] {
        // Asked again because the timer is not stopped when the lot is emptied meanwhile.
        if (lotHoldsPieces_)
            warmUpOffice();
    });
}

void ExportController::lotHoldsPieces(bool holds)
{
    lotHoldsPieces_ = holds;
    // A running timer is left alone, so edits do not put the warm-up off: pieces at 0 s and
    // another call at 4 s still fire at 5 s.
    if (holds && !warmUp_ && !warmUpTimer_->isActive())
        warmUpTimer_->start();
}

ExportController::~ExportController()
{
    // The job goes first because its factory uses the warm-up, and both go before the id is read
    // because either may still start an office.
    job_.reset();
    warmUp_.reset();
    if (startedOffice_ > 0)
        EndStartedOfficeIfIdle(DefaultOfficeOptions(), startedOffice_);
}

void ExportController::start(const QList<ItemRow> &rows, const ReportSettings &settings)
{
    if (job_)
        return; // one report at a time
    // Set before the job exists: from here on warmUpOffice() returns early, so warmUp_ does not
    // change while the job's factory reads it.
    reportAsked_ = true;
    const ApplicationFactory afterWarmUp = [this] {
        if (warmUp_)
            warmUp_->wait([] {
                // Gives up the wait once this job's own link has ended or been stopped, so that
                // cancelling need not outlast the warm-up.
                const OfficeLink *link = OfficeLink::current();
                return link && (link->ended() || link->stopped());
            });
        return application();
    };
    job_ = std::make_unique<ExportJob>(rows, afterWarmUp,
                                       ReportTemplatePath(QCoreApplication::applicationDirPath()),
                                       boundMs, settings);
    outputPath_ = settings.outputPath;
    // A job that did not start leaves no dialog or timer, and runningChanged is not emitted.
    if (!job_->start()) {
        job_.reset();
        return;
    }

    progress_ = new QProgressDialog(QStringLiteral("Формирование отчёта…"),
                                    QStringLiteral("Отмена"), 0, 0, window_);
    progress_->setObjectName(QStringLiteral("ExportProgress"));
    progress_->setWindowTitle(QStringLiteral("Экспорт в Excel"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(500);
    // The dialog must not close or reset itself; watch() takes it down.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setValue(0);
    connect(progress_, &QProgressDialog::canceled, this, [this] {
        // Only asks the job to stop; watch() still waits for it to finish and collects the
        // outcome.
        if (job_)
            job_->cancel();
    });
    emit runningChanged(true);

    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &ExportController::watch);
    timer_->start(50);
}

void ExportController::watch()
{
    if (!job_->finished()) {
        const QString stage = job_->stage();
        progress_->setLabelText(QStringLiteral("Формирование отчёта…") +
                                (stage.isEmpty() ? QString() : u'\n' + stage));
        return;
    }
    // Stopped before the job is released, as a later tick would use a null job_.
    timer_->stop();
    timer_->deleteLater();
    timer_ = nullptr;
    progress_->hide();
    progress_->deleteLater();
    progress_ = nullptr;
    const ExportOutcome outcome = job_->outcome();
    // Released before the signal and the message, so running() is already false for whoever reacts
    // to them.
    job_.reset();
    emit runningChanged(false);
    ShowExportOutcome(outcome, Messages());
    if (outcome.kind == ExportOutcome::Done && !outputPath_.isEmpty())
        emit reportWritten(outputPath_);
}

void ExportController::warmUpOffice()
{
    if (warmUp_ || reportAsked_ || qEnvironmentVariable("DERBAL_OFFICE_WARMUP") == u"0" ||
        QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return;
    warmUp_ = std::make_unique<OfficeWarmUp>(
        application, ReportTemplatePath(QCoreApplication::applicationDirPath()));
}

bool ExportController::officeReady() const
{
    return warmUp_ && warmUp_->finished();
}
