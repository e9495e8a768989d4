// The export from the real main window, offscreen, against an office that takes the pipe and
// never answers: the click returns at once, the window goes on, a progress dialog shows, the
// bound ends the connection with "Ошибка при вызове Excel", and the user can stop it.

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "app/form1.h"
#include "app/stringgrid.h"
#include "common/tablestate.h"
#include "muteoffice.h"
#include "recordingboxes.h"
#include "report/bufferedsheet.h"
#include "report/exportjob.h"
#include "report/office.h"
#include "tablefixture.h"

class TestExportWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup() { boxes_.reset(); }
    void hangingOfficeLeavesTheWindowAnswering();
    void stoppedByTheUser();

  private:
    std::unique_ptr<TForm1> exportingForm(int boundMs);
    MuteOffice mute_;
    std::unique_ptr<RecordingBoxes> boxes_;
};

void TestExportWindow::init()
{
    const QString tab = QCoreApplication::applicationDirPath() + QStringLiteral("/tab/");
    WriteTableFile(tab + "porods.tab", "Сосна\r\nЕль\r\n");
    WriteTableFile(tab + "vkrug.tab", "Д\t4.0\r\n20\t0.19\r\n");
    // The template is there; the office is the one that never answers.
    QFile::copy(QStringLiteral(DERBAL_TEMPLATE_DIR "/шаблон.xls"),
                QCoreApplication::applicationDirPath() + QStringLiteral("/шаблон.xls"));
    ResetTableState();
    QVERIFY(mute_.listening());
    boxes_ = std::make_unique<RecordingBoxes>();
}

std::unique_ptr<TForm1> TestExportWindow::exportingForm(int boundMs)
{
    auto form = std::make_unique<TForm1>();
    OfficeOptions hanging;
    hanging.pipeName = mute_.pipeName();
    hanging.headless = true;
    form->ExportApplication = [hanging] { return BufferedApplication(StartOffice(hanging)); };
    form->ExportBoundMs = boundMs;
    form->show();
    form->N2->trigger();
    form->N14->trigger();
    return form;
}

void TestExportWindow::hangingOfficeLeavesTheWindowAnswering()
{
    const auto form = exportingForm(1500);
    const QList<QStringList> rows = form->SGrid->dataRows();
    form->btnExport1->click();
    QVERIFY(form->ExportRunning());
    QVERIFY(!form->btnExport1->isEnabled());

    // The window goes on: its events are handled while the office keeps silent.
    bool answered = false;
    QTimer::singleShot(0, form.get(), [&] { answered = true; });
    QTest::qWait(800);
    QVERIFY(answered);
    QVERIFY(form->ExportRunning());
    auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("ExportProgress"));
    QVERIFY(progress && progress->isVisible());
    QVERIFY(progress->labelText().startsWith(QStringLiteral("Формирование отчёта…")));

    QTRY_VERIFY_WITH_TIMEOUT(!form->ExportRunning(), 30000);
    QCOMPARE(boxes_->boxes.size(), 1);
    QCOMPARE(boxes_->boxes[0].kind, QStringLiteral("Ошибка экспорта"));
    QVERIFY2(boxes_->boxes[0].text.startsWith(
                 QStringLiteral("Ошибка при вызове Excel\nLibreOffice не отвечает дольше 1.5 с")),
             qPrintable(boxes_->boxes[0].text));
    // The lot is as it was, and the next export may begin.
    QCOMPARE(form->SGrid->dataRows(), rows);
    QVERIFY(form->btnExport1->isEnabled());
}

void TestExportWindow::stoppedByTheUser()
{
    const auto form = exportingForm(ExportJob::DefaultBoundMs);
    form->btnExport1->click();
    QTest::qWait(800);
    auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("ExportProgress"));
    QVERIFY(progress && progress->isVisible());
    QPushButton *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
    cancel->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form->ExportRunning(), 10000);
    QCOMPARE(boxes_->texts(),
             QStringList{"plain:Формирование отчёта прервано: Запуск LibreOffice…"});
    QVERIFY(form->btnExport1->isEnabled());
}

QTEST_MAIN(TestExportWindow)
#include "tst_exportwindow.moc"
