#pragma once
// What the report's tests and benchmark share: grids of items, a private headless office, and
// an application that keeps the workbook an export opens so that it can be read back.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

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
                                               const QString &templatePath, bool fast,
                                               MessageBoxes &boxes,
                                               const ReportSettings &settings = {})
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
        templatePath, boxes, settings);
    return opened;
}

/// Makes report templates from the source of the shipped one (template/шаблон.fods), each with
/// its text changed by the given replacements, converted to .xls by a headless office of its
/// own; returns the paths of the .xls files, in the order given (empty on failure).
inline QStringList MakeTemplates(const QString &templateDir,
                                 const QList<QList<std::pair<QString, QString>>> &variants,
                                 const QString &outDir)
{
    QFile source(templateDir + QStringLiteral("/шаблон.fods"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QString fods = QString::fromUtf8(source.readAll());
    QStringList sources, results;
    for (qsizetype i = 0; i < variants.size(); ++i) {
        QString text = fods;
        for (const auto &[from, to] : variants[i]) {
            if (!text.contains(from))
                return {};
            text.replace(from, to);
        }
        const QString name = QStringLiteral("template-%1").arg(i);
        QFile out(outDir + u'/' + name + QStringLiteral(".fods"));
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(text.toUtf8());
        sources.append(out.fileName());
        results.append(outDir + u'/' + name + QStringLiteral(".xls"));
    }
    QTemporaryDir profile;
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 QStringList{QStringLiteral("--headless"),
                             QStringLiteral("-env:UserInstallation=") +
                                 QUrl::fromLocalFile(profile.path()).toString(),
                             QStringLiteral("--convert-to"), QStringLiteral("xls:MS Excel 97"),
                             QStringLiteral("--outdir"), outDir} +
                     sources);
    if (!office.waitForFinished(120000) || office.exitCode() != 0)
        return {};
    for (const QString &path : results)
        if (!QFile::exists(path))
            return {};
    return results;
}
