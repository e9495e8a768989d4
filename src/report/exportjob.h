#pragma once
// An export that runs on a thread of its own, so that the window keeps painting and answering
// while the office works. The grid is a snapshot taken before the export starts. The window asks
// now and then how far it got, and whether an office call has been waited for longer than the
// bound: then the connection to the office is ended, the waiting call returns with an error, and
// the export ends with "Ошибка при вызове Excel". The user can stop it the same way.

#include <atomic>
#include <mutex>
#include <thread>

#include "common/textgrid.h"
#include "report.h"

class ExportJob {
  public:
    /// How long an office call may keep the export waiting.
    static constexpr int DefaultBoundMs = 30000;

    ExportJob(MemoryGrid grid, ApplicationFactory createApplication, QString templatePath,
              int boundMs = DefaultBoundMs);
    /// Ends a job still running (as cancel does) and waits for its thread.
    ~ExportJob();
    ExportJob(const ExportJob &) = delete;
    ExportJob &operator=(const ExportJob &) = delete;

    void start();
    bool finished() const { return finished_; }
    /// What the export is doing now, in words.
    QString stage() const;
    /// Stops the export: the connection is ended, so that a call waiting for the office returns.
    void cancel();
    /// Ends the connection when an office call has been waited for longer than the bound;
    /// returns whether it did.
    bool enforceBound();
    /// How it ended; meaningful once finished.
    ExportOutcome outcome() const;

  private:
    void run();

    MemoryGrid grid_;
    ApplicationFactory createApplication_;
    QString templatePath_;
    int boundMs_;
    mutable std::mutex mutex_;
    QString stage_;
    ExportOutcome outcome_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};
