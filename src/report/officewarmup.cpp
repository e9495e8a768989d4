#include "officewarmup.h"

#include <chrono>

#include "tables/tablefolder.h"
#include "unotypes.h"

namespace {

constexpr int StopGraceMs = 1000;

} // namespace

OfficeWarmUp::OfficeWarmUp(ApplicationFactory createApplication, QString templatePath)
    : createApplication_(std::move(createApplication)), templatePath_(std::move(templatePath))
{
    thread_ = std::thread([this] { run(); });
}

OfficeWarmUp::~OfficeWarmUp()
{
    // Stopped between two calls, as a stopped export is; a call that keeps it longer than a
    // moment has its connection ended under it.
    link_.stop();
    for (int waited = 0; !finished_ && waited < StopGraceMs; waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!finished_)
        link_.end();
    thread_.join();
}

void OfficeWarmUp::wait(const std::function<bool()> &giveUp) const
{
    const OfficeCallScope waiting(OfficeCallScope::Cleanup);
    while (!finished_ && !(giveUp && giveUp()))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void OfficeWarmUp::run()
{
    try {
        OfficeLink::Use use(link_);
        const std::unique_ptr<SpreadsheetApplication> app = createApplication_();
        if (app && RegularFileExists(templatePath_)) {
            app->setVisible(false);
            app->openWorkbook(templatePath_)->close();
        }
    } catch (...) {
        // A warm-up that fails leaves the report to reach the office itself and say why not.
    }
    finished_ = true;
}
