#pragma once
// What the report's tests and benchmark share: grids of items, a private headless office, and
// an application that keeps the workbook an export opens so that it can be read back.

#include <QCoreApplication>
#include <QStringList>

#include "common/textgrid.h"
#include "report/automation.h"
#include "report/bufferedsheet.h"
#include "report/office.h"
#include "report/report.h"

inline const QStringList ReportHeadings{"Порода",      "Длина, м.",         "Диаметр, см.",
                                        "Кол-во, ед.", "Объём ед., м.куб.", "Объём всех, м.куб."};

/// An item grid: the headings, then one row of six texts per item.
inline MemoryGrid ReportGrid(const QList<QStringList> &items)
{
    MemoryGrid grid(6, static_cast<int>(items.size()) + 1);
    for (int c = 0; c < 6; ++c)
        grid.setCell(c, 0, ReportHeadings[c]);
    for (int r = 0; r < items.size(); ++r)
        for (int c = 0; c < 6; ++c)
            grid.setCell(c, r + 1, items[r].value(c));
    return grid;
}

/// A headless office of this process alone, with its profile in the directory.
inline OfficeOptions PrivateOffice(const QString &profileDirectory)
{
    OfficeOptions office;
    office.pipeName = QStringLiteral("derbal-test-%1").arg(QCoreApplication::applicationPid());
    office.headless = true;
    office.profileDirectory = profileDirectory;
    office.timeoutMs = 60000;
    return office;
}

/// Passes every call on and keeps the workbook it opens.
class KeepingApplication : public SpreadsheetApplication {
  public:
    KeepingApplication(std::unique_ptr<SpreadsheetApplication> app,
                       std::shared_ptr<Workbook> &opened)
        : app_(std::move(app)), opened_(opened)
    {
    }
    void setVisible(bool visible) override { app_->setVisible(visible); }
    void setScreenUpdating(bool on) override { app_->setScreenUpdating(on); }
    std::shared_ptr<Workbook> openWorkbook(const QString &path) override
    {
        return opened_ = app_->openWorkbook(path);
    }

  private:
    std::unique_ptr<SpreadsheetApplication> app_;
    std::shared_ptr<Workbook> &opened_;
};

/// Exports the grid into the office, one call per operation or through the write-behind model,
/// and returns the workbook the export opened (empty when it opened none).
inline std::shared_ptr<Workbook> ExportKeeping(const TextGrid &grid, const OfficeOptions &office,
                                               const QString &templatePath, bool fast)
{
    std::shared_ptr<Workbook> opened;
    ExportReport(
        grid,
        [&]() -> std::unique_ptr<SpreadsheetApplication> {
            auto keeping = std::make_unique<KeepingApplication>(StartOffice(office), opened);
            if (fast)
                return BufferedApplication(std::move(keeping));
            return keeping;
        },
        templatePath);
    return opened;
}
