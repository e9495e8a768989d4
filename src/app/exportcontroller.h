#pragma once
// The report from the main window: the rows are taken as they are at the click, the report is
// built by an export job on a thread of its own while the window goes on, and a progress dialog
// shows what is being done when it takes longer than half a second. Stopping it, or an office
// that stops answering, ends the job's connection; the lot stays on the table either way. One
// export runs at a time.

#include <atomic>
#include <memory>

#include <QObject>
#include <QStringList>

#include "common/itemrow.h"
#include "report/report.h"

class ExportJob;
class OfficeWarmUp;
class QProgressDialog;
class QTimer;
class QWidget;

/// The office of this user's session, reached for an export; when none answers one is started,
/// and its process told in `startedPid`.
std::unique_ptr<SpreadsheetApplication> DefaultExportApplication(qint64 *startedPid = nullptr);

class ExportController : public QObject {
    Q_OBJECT
  public:
    /// The progress dialog opens over the window.
    explicit ExportController(QWidget *window);
    /// An office started for a report and left without a document ends with the controller
    /// (the program); one holding the user's report stays.
    ~ExportController() override;

    /// Reaches the spreadsheet application for an export (the office of this user's session).
    ApplicationFactory application;
    /// How long an office call may keep an export waiting before the connection is ended.
    int boundMs;

    bool running() const { return job_ != nullptr; }
    /// Starts the report of the rows, headed and sent as the settings say; does nothing while
    /// another export runs. A warm-up still under way is waited for: the report then uses the
    /// office it made ready.
    void start(const QList<ItemRow> &rows, const ReportSettings &settings = {});

    /// Makes the office ready for a report in the background (OfficeWarmUp) when a report is
    /// likely: once a program run, before the first report, where LibreOffice is installed,
    /// unless the environment says DERBAL_OFFICE_WARMUP=0.
    void warmUpOffice();
    bool officeWarmUpStarted() const { return warmUp_ != nullptr; }
    /// Whether the lot on the table holds pieces now: one that has held them for five seconds
    /// is likely to be reported, and the office is made ready meanwhile.
    void lotHoldsPieces(bool holds);
    /// Whether a warm-up has finished (made the office ready, or found it could not).
    bool officeReady() const;

  signals:
    void runningChanged(bool running);
    /// The report was written into the file.
    void reportWritten(const QString &path);

  private:
    void watch();

    QWidget *window_;
    std::unique_ptr<OfficeWarmUp> warmUp_;
    bool reportAsked_ = false; // the office is as ready as it gets after a report
    std::unique_ptr<ExportJob> job_;
    QString outputPath_;
    QProgressDialog *progress_ = nullptr;
    QTimer *timer_ = nullptr;
    QTimer *warmUpTimer_ = nullptr; // a lot with pieces for a while: a report is likely
    bool lotHoldsPieces_ = false;
    std::atomic<qint64> startedOffice_{0}; // set on the export's thread
};
