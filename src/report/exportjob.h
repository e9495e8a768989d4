#pragma once
// An export that runs on a thread of its own, so that the window keeps painting and answering
// while the office works. The grid is a snapshot taken before the export starts. The job owns
// its connection to the office: stopping the job stops the export before its next office call,
// and a call that still keeps it waiting a moment later has its connection ended under it; a
// watchdog of the job ends the connection the same way when an office call has been waited for
// longer than the bound, and the export ends with "Ошибка при вызове Excel". One export job
// runs at a time.
//
// Its lifetime: start() runs the export and the watchdog; cancel() (or the bound, or the end of
// the export) ends them; the destructor cancels a job still running and waits for both.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/textgrid.h"
#include "office.h"
#include "report.h"

class ExportJob {
  public:
    /// How long an office call may keep the export waiting.
    static constexpr int DefaultBoundMs = 30000;

    /// Exports the rows of a lot (as the work table holds them), or any grid of texts.
    ExportJob(QList<ItemRow> rows, ApplicationFactory createApplication, QString templatePath,
              int boundMs = DefaultBoundMs, ReportSettings settings = {});
    ExportJob(MemoryGrid grid, ApplicationFactory createApplication, QString templatePath,
              int boundMs = DefaultBoundMs, ReportSettings settings = {});
    /// Ends a job still running (as cancel does) and waits for its threads.
    ~ExportJob();
    ExportJob(const ExportJob &) = delete;
    ExportJob &operator=(const ExportJob &) = delete;

    /// Starts the export; false (and nothing started) while another export job runs.
    bool start();
    bool finished() const { return finished_; }
    /// Whether the connection was ended because a call of the office took longer than the bound.
    bool timedOut() const { return stopped_; }
    /// What the export is doing now, in words.
    QString stage() const;
    /// Stops the export before its next office call; a call in progress that does not return
    /// within a moment has its connection ended. A cancel at any moment, even before the export
    /// has reached the office, is kept.
    void cancel();
    /// How it ended; meaningful once finished.
    ExportOutcome outcome() const;

  private:
    void run();
    void watch();

    ExportJob(std::unique_ptr<const TextGrid> grid, ApplicationFactory createApplication,
              QString templatePath, int boundMs, ReportSettings settings);

    std::unique_ptr<const TextGrid> grid_;
    ApplicationFactory createApplication_;
    QString templatePath_;
    int boundMs_;
    ReportSettings settings_;
    OfficeLink link_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    QString stage_;
    ExportOutcome outcome_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> stopped_{false};
    bool started_ = false;
    std::thread thread_;
    std::thread watchdog_;
};
