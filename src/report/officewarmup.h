#pragma once
// The office made ready for a report before the user asks for one: reached, or started, and
// made to read the report's template once — a first start and a first load are what keep a
// first report waiting — on a thread of its own. The workbook read is closed again at once:
// the office holds nothing because of the warm-up.

#include <atomic>
#include <functional>
#include <thread>

#include <QString>

#include "office.h"
#include "report.h"

class OfficeWarmUp {
  public:
    /// Starts the warm-up: the application reached as the export reaches it.
    OfficeWarmUp(ApplicationFactory createApplication, QString templatePath);
    /// Stops the warm-up before its next office call (ending its connection under a call that
    /// keeps it longer than a second) and waits for it.
    ~OfficeWarmUp();
    OfficeWarmUp(const OfficeWarmUp &) = delete;
    OfficeWarmUp &operator=(const OfficeWarmUp &) = delete;

    bool finished() const { return finished_; }
    /// Waits until the warm-up has finished, or until `giveUp` says so (asked every 20 ms). The
    /// wait is an office call of the calling thread's link: whoever bounds that link's calls (an
    /// export's watchdog) bounds the wait as well, as a report waits for no office longer.
    void wait(const std::function<bool()> &giveUp) const;

  private:
    void run();

    ApplicationFactory createApplication_;
    QString templatePath_;
    OfficeLink link_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};
