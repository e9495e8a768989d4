#include "officewarmup.h"

#include <chrono>

#include "tables/tablefolder.h"

OfficeWarmUp::OfficeWarmUp(ApplicationFactory createApplication, QString templatePath)
    : createApplication_(std::move(createApplication)), templatePath_(std::move(templatePath))
{
    thread_ = std::thread([this] { run(); });
}

OfficeWarmUp::~OfficeWarmUp()
{
    if (!finished_)
        link_.end();
    thread_.join();
}

void OfficeWarmUp::wait(const std::function<bool()> &giveUp) const
{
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
