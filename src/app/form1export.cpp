// The main window's export: the grid is taken as it is at the click, the report is built on a
// thread of its own while the window goes on, and a progress dialog shows what is being done
// when it takes longer than half a second. Stopping it, or an office that stops answering, ends
// the connection; the lot stays in the grid either way.

#include "form1.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>

#include "common/itemcolumns.h"
#include "report/bufferedsheet.h"
#include "report/exportjob.h"
#include "report/office.h"
#include "report/report.h"
#include "stringgrid.h"

std::unique_ptr<SpreadsheetApplication> DefaultExportApplication()
{
    return BufferedApplication(StartOffice(DefaultOfficeOptions()));
}

void TForm1::btnExportClick()
{
    if (exportJob_)
        return; // one report at a time
    QStringList headings;
    for (int c = 0; c < ItemColumnCount; ++c)
        headings.append(SGrid->cell(c, 0));
    exportJob_ = std::make_unique<ExportJob>(
        MemoryGrid(headings, SGrid->dataRows()), ExportApplication,
        ReportTemplatePath(QCoreApplication::applicationDirPath()), ExportBoundMs);
    exportJob_->start();

    exportProgress_ = new QProgressDialog(QStringLiteral("Формирование отчёта…"),
                                          QStringLiteral("Отмена"), 0, 0, this);
    exportProgress_->setObjectName(QStringLiteral("ExportProgress"));
    exportProgress_->setWindowTitle(QStringLiteral("Экспорт в Excel"));
    exportProgress_->setWindowModality(Qt::WindowModal);
    exportProgress_->setMinimumDuration(500);
    exportProgress_->setAutoClose(false);
    exportProgress_->setAutoReset(false);
    exportProgress_->setValue(0);
    connect(exportProgress_, &QProgressDialog::canceled, this, [this] {
        if (exportJob_)
            exportJob_->cancel();
    });
    btnExport1->setEnabled(false);

    exportTimer_ = new QTimer(this);
    connect(exportTimer_, &QTimer::timeout, this, [this] { watchExport(); });
    exportTimer_->start(50);
}

void TForm1::watchExport()
{
    exportJob_->enforceBound();
    if (!exportJob_->finished()) {
        const QString stage = exportJob_->stage();
        exportProgress_->setLabelText(QStringLiteral("Формирование отчёта…") +
                                      (stage.isEmpty() ? QString() : u'\n' + stage));
        return;
    }
    exportTimer_->stop();
    exportTimer_->deleteLater();
    exportTimer_ = nullptr;
    exportProgress_->hide();
    exportProgress_->deleteLater();
    exportProgress_ = nullptr;
    const ExportOutcome outcome = exportJob_->outcome();
    exportJob_.reset();
    btnExport1->setEnabled(true);
    ShowExportOutcome(outcome);
}
