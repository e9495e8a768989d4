// The export from the real main window, offscreen, against an office that takes the pipe and
// never answers: the click returns at once, the window goes on, a progress dialog shows, the
// bound ends the connection with "Ошибка при вызове Excel", and the user can stop it. And
// against a headless office of the test's own: the office made ready before the first report.

#include <mutex>

#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "pickitem.h"
#include "windowparts.h"

#include "rowtexts.h"

#include "app/exportcontroller.h"
#include "app/lotdocument.h"
#include "app/mainwindow.h"
#include "app/stringgrid.h"
#include "installedboxes.h"
#include "muteoffice.h"
#include "report/bufferedsheet.h"
#include "report/exportjob.h"
#include "report/office.h"
#include "tablefixture.h"
#include "worktable/worktable.h"

class TestExportWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup() { boxes_.reset(); }
    void hangingOfficeLeavesTheWindowAnswering();
    void stoppedByTheUser();
    void officeReadyBeforeTheFirstReport();
    void warmUpEndsWithTheWindow();
    void aReportWaitsForAStuckWarmUpNoLongerThanTheBound();

  private:
    std::unique_ptr<MainWindow> exportingForm(int boundMs);
    MuteOffice mute_;
    std::unique_ptr<InstalledBoxes> boxes_;
};

void TestExportWindow::init()
{
    const QString tab = QCoreApplication::applicationDirPath() + QStringLiteral("/tab/");
    WriteTableFile(tab + "porods.tab", "Сосна\r\nЕль\r\n");
    WriteTableFile(tab + "vkrug.tab", "Д\t4.0\r\n20\t0.19\r\n");
    // The template is there; the office is the one that never answers.
    QFile::copy(QStringLiteral(DERBAL_TEMPLATE_DIR "/шаблон.xls"),
                QCoreApplication::applicationDirPath() + QStringLiteral("/шаблон.xls"));
    QVERIFY(mute_.listening());
    boxes_ = std::make_unique<InstalledBoxes>();
}

std::unique_ptr<MainWindow> TestExportWindow::exportingForm(int boundMs)
{
    auto form = std::make_unique<MainWindow>();
    OfficeOptions hanging;
    hanging.pipeName = mute_.pipeName();
    hanging.headless = true;
    form->exporter().application = [hanging] { return BufferedApplication(StartOffice(hanging)); };
    form->exporter().boundMs = boundMs;
    form->show();
    Parts(*form).roundwoodAction->trigger();
    Parts(*form).insertRowAction->trigger();
    return form;
}

void TestExportWindow::hangingOfficeLeavesTheWindowAnswering()
{
    const auto form = exportingForm(1500);
    const QList<QStringList> rows = Texts(form->table().contents().rows());
    Parts(*form).exportButton->click();
    QVERIFY(form->exporter().running());
    QVERIFY(!Parts(*form).exportButton->isEnabled());

    // The window goes on: its events are handled while the office keeps silent.
    bool answered = false;
    QTimer::singleShot(0, form.get(), [&] { answered = true; });
    QTest::qWait(800);
    QVERIFY(answered);
    QVERIFY(form->exporter().running());
    auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("ExportProgress"));
    QVERIFY(progress && progress->isVisible());
    QVERIFY(progress->labelText().startsWith(QStringLiteral("Формирование отчёта…")));

    QTRY_VERIFY_WITH_TIMEOUT(!form->exporter().running(), 30000);
    QCOMPARE(boxes_->boxes.size(), 1);
    QCOMPARE(boxes_->boxes[0].kind, QStringLiteral("Ошибка экспорта"));
    QVERIFY2(boxes_->boxes[0].text.startsWith(
                 QStringLiteral("Ошибка при вызове Excel\nLibreOffice не отвечает дольше 1.5 с")),
             qPrintable(boxes_->boxes[0].text));
    // The lot is as it was, and the next export may begin.
    QCOMPARE(Texts(form->table().contents().rows()), rows);
    QVERIFY(Parts(*form).exportButton->isEnabled());
}

void TestExportWindow::stoppedByTheUser()
{
    const auto form = exportingForm(ExportJob::DefaultBoundMs);
    Parts(*form).exportButton->click();
    QTest::qWait(800);
    auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("ExportProgress"));
    QVERIFY(progress && progress->isVisible());
    QPushButton *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
    cancel->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form->exporter().running(), 10000);
    QCOMPARE(boxes_->texts(),
             QStringList{"plain:Формирование отчёта прервано: Запуск LibreOffice…"});
    QVERIFY(Parts(*form).exportButton->isEnabled());
}

// A lot that holds pieces for a few seconds has the office started and Calc made to read the
// template, once, and left holding nothing; the file dialog of the report does it at once; the
// report then uses that office.
void TestExportWindow::officeReadyBeforeTheFirstReport()
{
    qputenv("DERBAL_OFFICE_WARMUP", "1");
    const auto warmUpOff = qScopeGuard([] { qputenv("DERBAL_OFFICE_WARMUP", "0"); });
    QTemporaryDir dir;
    const OfficeOptions own = OwnHeadlessOfficeOptions(dir.filePath(QStringLiteral("profile")));
    const auto officeEnded = qScopeGuard([&] { TerminateHeadlessOffice(own); });
    std::mutex mutex;
    int reached = 0;
    QList<qint64> started;
    const auto makeForm = [&] {
        auto form = std::make_unique<MainWindow>();
        form->exporter().application = [&] {
            qint64 pid = 0;
            auto app = BufferedApplication(StartOffice(own, &pid));
            const std::lock_guard lock(mutex);
            ++reached;
            if (pid > 0)
                started.append(pid);
            return app;
        };
        form->show();
        Parts(*form).roundwoodAction->trigger();
        return form;
    };
    const auto counts = [&] {
        const std::lock_guard lock(mutex);
        return std::pair(reached, started);
    };

    {
        const auto form = makeForm();
        Parts(*form).insertRowAction->trigger();
        QTest::qWait(1000);
        QVERIFY(!form->exporter().officeWarmUpStarted()); // no pieces yet
        PickItem(*form, 2, 1, QStringLiteral("20"));
        PickItem(*form, 3, 1, QStringLiteral("     5"));
        QVERIFY(!form->exporter().officeWarmUpStarted());
        QTRY_VERIFY_WITH_TIMEOUT(form->exporter().officeReady(), 30000);
        QCOMPARE(counts().first, 1);
        QCOMPARE(counts().second.size(), 1);
        // The template read was closed: the office holds nothing and can be ended.
        QVERIFY(EndStartedOfficeIfIdle(own, counts().second[0]));
    }

    const auto form = makeForm();
    Parts(*form).insertRowAction->trigger();
    PickItem(*form, 2, 1, QStringLiteral("20"));
    PickItem(*form, 3, 1, QStringLiteral("     5"));
    const QString report = dir.filePath(QStringLiteral("отчёт.pdf"));
    bool startedBeforeTheDialog = false;
    form->askReportPath = [&] {
        startedBeforeTheDialog = form->exporter().officeWarmUpStarted();
        return report;
    };
    WindowPart<QAction>(*form, "SaveReportItem")->trigger();
    QVERIFY(startedBeforeTheDialog);
    QTRY_VERIFY_WITH_TIMEOUT(!form->exporter().running(), 60000);
    QVERIFY(boxes_->boxes.isEmpty());
    QVERIFY(QFileInfo(report).size() > 0);
    // Reached twice (the warm-up, the report), started once.
    QCOMPARE(counts().first, 3);
    QCOMPARE(counts().second.size(), 2);
}

// A warm-up still waiting for an office that never answers does not keep the program from
// closing: it is stopped, and its connection ended a moment later.
void TestExportWindow::warmUpEndsWithTheWindow()
{
    qputenv("DERBAL_OFFICE_WARMUP", "1");
    const auto warmUpOff = qScopeGuard([] { qputenv("DERBAL_OFFICE_WARMUP", "0"); });
    auto form = exportingForm(ExportJob::DefaultBoundMs);
    form->askReportPath = [] { return QString(); }; // the file dialog cancelled
    WindowPart<QAction>(*form, "SaveReportItem")->trigger();
    QVERIFY(form->exporter().officeWarmUpStarted());
    QTest::qWait(500);
    QVERIFY(!form->exporter().officeReady());
    QElapsedTimer closing;
    closing.start();
    form.reset();
    QVERIFY2(closing.elapsed() < 5000, QByteArray::number(closing.elapsed()));
}

void TestExportWindow::aReportWaitsForAStuckWarmUpNoLongerThanTheBound()
{
    // The warm-up's office never answers; the report asked for meanwhile waits for it as for
    // an office call, and gives up at the export's bound, saying so.
    qputenv("DERBAL_OFFICE_WARMUP", "1");
    const auto warmUpOff = qScopeGuard([] { qputenv("DERBAL_OFFICE_WARMUP", "0"); });
    QTemporaryDir dir;
    auto form = exportingForm(1500);
    form->askReportPath = [&] { return dir.filePath(QStringLiteral("отчёт.pdf")); };
    WindowPart<QAction>(*form, "SaveReportItem")->trigger();
    QVERIFY(form->exporter().officeWarmUpStarted());
    QVERIFY(form->exporter().running());
    QTRY_VERIFY_WITH_TIMEOUT(!form->exporter().running(), 15000);
    QVERIFY(!form->exporter().officeReady());
    QCOMPARE(boxes_->boxes.size(), 1);
    QVERIFY2(boxes_->boxes[0].text.startsWith(
                 QStringLiteral("Ошибка при вызове Excel\nLibreOffice не отвечает дольше 1.5 с")),
             qPrintable(boxes_->boxes[0].text));
}

QTEST_MAIN(TestExportWindow)
#include "tst_exportwindow.moc"
