// Lots through the real main window, offscreen: saved and opened again, with changed tables,
// broken files that leave the lot on screen alone, the unsaved-changes question, the recovery
// offered after a program that was killed.

#include <csignal>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "pickitem.h"
#include "windowparts.h"

#include "rowtexts.h"

#include "accessiblenames.h"
#include "app/endsignals.h"
#include "app/exportcontroller.h"
#include "app/importdialog.h"
#include "app/lotdetailsdialog.h"
#include "app/lotdocument.h"
#include "app/lotimport.h"
#include "app/mainwindow.h"
#include "app/picklist.h"
#include "app/programsettings.h"
#include "app/stringgrid.h"
#include "installedboxes.h"
#include "lots/autosave.h"
#include "lots/filestamp.h"
#include "lots/recentlots.h"
#include "tablefixture.h"
#include "widgets/messagelabel.h"
#include "widgets/spokennotice.h"
#include "worktable/worktable.h"

namespace {

const QStringList Species{"Сосна",  "Ель", "Лиственница", "Кедр", "Пихта", "Дуб",
                          "Берёза", "Бук", "Осина",       "Липа", "Ясень", "Клён"};

QString tabDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tab/");
}

void writeTables()
{
    QDir(tabDir()).removeRecursively();
    WriteTableFile(tabDir() + "porods.tab", Species.join("\r\n") + "\r\n");
    WriteTableFile(tabDir() + "vkrug.tab", "Д\t4.0\t5.0\r\n20\t0.19\t0.24\r\n24\t0.26\t0.33\r\n");
    // Categories 1 and 2 of diameter 8 share the length 12.
    WriteTableFile(tabDir() + "sr.tab", "Д\t1\t2\t3\r\n8\t12\t12\t10\r\n20\t22\t20\t18\r\n");
    WriteTableFile(tabDir() + "sv.tab", "Д\t1\t2\t3\r\n8\t0.03\t0.027\t0.02\r\n"
                                        "20\t0.30\t0.27\t0.24\r\n");
    WriteTableFile(tabDir() + "av.tab", "Д\t10\t12\r\n12\t0.05\t0.06\r\n14\t0.07\t0.08\r\n");
}

QList<QStringList> rowsOf(const MainWindow &form)
{
    return Texts(form.table().contents().rows());
}

// A roundwood lot of three rows.
void makeRoundwoodLot(MainWindow &form)
{
    Parts(form).roundwoodAction->trigger();
    PickItem(form, 2, 1, QStringLiteral("24"));
    PickItem(form, 3, 1, QStringLiteral("     5"));
    Parts(form).insertRowAction->trigger();
    PickItem(form, 0, 2, QStringLiteral("Ель"));
    PickItem(form, 1, 2, QStringLiteral("5.0"));
    Parts(form).insertRowAction->trigger();
    PickItem(form, 0, 3, QStringLiteral("Берёза"));
}

// Types the text key by key, letters of any alphabet included.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

class TestLotWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void saveAndOpenAgain();
    void whipsCategoriesComeBack();
    void changedTablesAreTold();
    void volumesWithoutTheirTableStayAsSaved();
    void volumesWithoutTheirTableMustBeVolumes_data();
    void volumesWithoutTheirTableMustBeVolumes();
    void badFilesLeaveTheLotAlone_data();
    void badFilesLeaveTheLotAlone();
    void unsavedChangesAreAskedAbout();
    void recoveryAfterAKill();
    void endedBySignals_data();
    void endedBySignals();
    void recoveryDeclinedIsKeptAside();
    void savedLotRecoveredWithItsFile();
    void restoredLotAsksBeforeOverwritingANewerFile();
    void unreadableRecoveryIsToldAndKeptAside();
    void recoveryThatCannotBeWrittenIsTold();
    void numbersWrittenOtherwiseStandForTheTables();
    void detailsOfTheLot();
    void detailsKeptWholeByOkWithoutAChange();
    void recentLots();
    void lotFileDroppedOnTheWindow();
    void measurementsDroppedBeforeAMaterial();
    void measurementsImported();
    void listColumnsChosen();
    void staleWindowAsksBeforeOverwriting();

  private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
    std::unique_ptr<InstalledBoxes> boxes_;
};

void TestLotWindow::init()
{
    writeTables();
    QDir(RecoveryFolder()).removeRecursively();
    boxes_ = std::make_unique<InstalledBoxes>();
}

void TestLotWindow::cleanup()
{
    boxes_.reset();
}

void TestLotWindow::saveAndOpenAgain()
{
    MainWindow form;
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Дербаль v. 2.0"));
    makeRoundwoodLot(form);
    QCOMPARE(form.windowTitle(), QStringLiteral("Дербаль v. 2.0*"));
    QCOMPARE(form.accessibleName(), form.windowTitle()); // a screen reader names it so
    const QList<QStringList> rows = rowsOf(form);
    const QString totals = Parts(form).grandTotalLabel->text();
    QVERIFY(form.document().save(path("круглые.tsv")));
    QCOMPARE(form.windowTitle(), QStringLiteral("Дербаль v. 2.0 — круглые.tsv"));
    QCOMPARE(form.accessibleName(), form.windowTitle());
    QVERIFY(!form.document().modified());
    QCOMPARE(Parts(form).statusMessage->text(),
             QStringLiteral("Партия сохранена в файл «круглые.tsv»"));

    // Another window opens it: material, rows, volumes, totals, lists, title.
    MainWindow other;
    other.show();
    QVERIFY(other.document().open(path("круглые.tsv")));
    QCOMPARE(rowsOf(other), rows);
    QCOMPARE(Parts(other).grandTotalLabel->text(), totals);
    QCOMPARE(Parts(other).materialLabel->text(), QStringLiteral("Круглые лесоматериалы:"));
    QCOMPARE(other.windowTitle(), QStringLiteral("Дербаль v. 2.0 — круглые.tsv"));
    QVERIFY(Parts(other).deleteRowAction->isEnabled());
    QCOMPARE(Parts(other).itemGrid->row(), 1);
    QCOMPARE(Parts(other).pickList->count(), Species.size());
    QVERIFY2(boxes_->boxes.isEmpty(), qPrintable(boxes_->texts().join(u'\n')));

    // It works on as if typed in: a pick marks it changed, a save clears the mark.
    PickItem(other, 3, 2, QStringLiteral("     2"));
    QCOMPARE(other.windowTitle(), QStringLiteral("Дербаль v. 2.0 — круглые.tsv*"));
    Parts(other).saveLotAction->trigger();
    QCOMPARE(other.windowTitle(), QStringLiteral("Дербаль v. 2.0 — круглые.tsv"));
    QCOMPARE(ReadLotFile(path("круглые.tsv")).lot.rows[1].count, 2);
    // Saved again without a change, the user is told it is in its file.
    Parts(other).saveLotAction->trigger();
    QCOMPARE(Parts(other).statusMessage->text(),
             QStringLiteral("Партия уже сохранена в файл «круглые.tsv»"));
    // The window's status, as a screen reader asks for it, is the lot's total.
    QCOMPARE(Parts(other).statusLine->accessibleName(),
             Parts(other).grandTotalLabel->text().simplified() + QStringLiteral(" Всего 12 шт."));
}

void TestLotWindow::whipsCategoriesComeBack()
{
    MainWindow form;
    form.show();
    Parts(form).whipsAction->trigger();
    PickItem(form, 2, 1, QStringLiteral("8"));
    Parts(form).itemGrid->setRow(1);
    Parts(form).itemGrid->setCol(1);
    Parts(form).pickList->setCurrentRow(1); // category 2, whose length 12 is category 1's too
    form.pick();
    QCOMPARE(Parts(form).itemGrid->cell(4, 1), QStringLiteral("0.027"));
    Parts(form).insertRowAction->trigger();
    PickItem(form, 0, 2, QStringLiteral("Ясень")); // no category table
    const QList<QStringList> rows = rowsOf(form);
    QVERIFY(form.document().save(path("хлысты.tsv")));

    // The species list of these tables is short of whips species: that is told again.
    boxes_->clear();
    MainWindow other;
    other.show();
    QVERIFY(other.document().open(path("хлысты.tsv")));
    QCOMPARE(rowsOf(other), rows);
    QCOMPARE(Categories(other.table().contents().rows()), (QList<int>{2, 0}));
    QVERIFY(other.table().lists().whips() && other.table().lists().hasCategoryTable());
    QCOMPARE(other.table().cursor().categoryNumber(), 2); // row 1 is current, with its own category
    QCOMPARE(boxes_->boxes.size(), 1);
    QVERIFY(boxes_->boxes[0].text.contains(QStringLiteral("porods.tab: пород 12")));
    // A count picked in row 1 is looked up with category 2.
    PickItem(other, 3, 1, QStringLiteral("     3"));
    QCOMPARE(Parts(other).itemGrid->cell(5, 1), QStringLiteral("      0.0810"));
}

void TestLotWindow::changedTablesAreTold()
{
    {
        MainWindow form;
        makeRoundwoodLot(form);
        QVERIFY(form.document().save(path("изменились.tsv")));
    }
    // The roundwood table has new volumes for diameter 24.
    WriteTableFile(tabDir() + "vkrug.tab", "Д\t4.0\t5.0\r\n20\t0.19\t0.24\r\n24\t0.25\t0.33\r\n");
    MainWindow form;
    QVERIFY(form.document().open(path("изменились.tsv")));
    QCOMPARE(Parts(form).itemGrid->cell(5, 1), QStringLiteral("      1.2500"));
    QCOMPARE(boxes_->texts(),
             QStringList{"plain:Объёмы строк партии пересчитаны по таблицам, что лежат при "
                         "программе: в 1 из 3 строк они не те, что записаны в файле (таблицы "
                         "изменились с тех пор)."});
    QVERIFY(!form.document().modified());
}

void TestLotWindow::volumesWithoutTheirTableStayAsSaved()
{
    // Ель's whips tables are not beside the program: its rows keep the volumes of the file.
    Lot lot{Material::Whips,
            Rows({{"Сосна", "22", "20", "     1", "0.30", "      0.3000"},
                  {"Ель", "19", "16", "     2", "0.16", "      0.3200"},
                  {"Ель", "19", "16", "     1", "0.16", "      0.1600"}},
                 {1, 1, 1}),
            {},
            {}};
    SaveLotFile(path("без таблицы.tsv"), lot);
    MainWindow form;
    boxes_->clear();
    QVERIFY(form.document().open(path("без таблицы.tsv")));
    QCOMPARE(form.table().contents().rows(), lot.rows);
    const QString told = boxes_->boxes.last().text;
    QVERIFY2(told.startsWith(QStringLiteral("Часть объёмов не пересчитана и оставлена как в "
                                            "файле: ")) &&
                 told.contains(QStringLiteral("ev.tab")),
             qPrintable(told));
}

void TestLotWindow::volumesWithoutTheirTableMustBeVolumes_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("error"); // empty: the lot opens
    const QString line = QStringLiteral("строка %1: ").arg(LotLinesBeforeRows + 2);
    QTest::newRow("a volume beyond sense") << "0.16"
                                           << "1e300"
                                           << line + "объём строки «1e300» не число от 0 до "
                                                     "2000 м³, а таблицы для строки нет";
    QTest::newRow("near the largest double") << "0.16"
                                             << "1.7e308"
                                             << line + "объём строки «1.7e308» не число от 0 до "
                                                       "2000 м³, а таблицы для строки нет";
    QTest::newRow("beyond the double range") << "0.16"
                                             << "1e309"
                                             << line + "объём строки «1e309» не число от 0 до "
                                                       "2000 м³, а таблицы для строки нет";
    QTest::newRow("no number") << "nan"
                               << "nan"
                               << line + "объём единицы «nan» не число от 0 до 1000 м³, а "
                                         "таблицы для строки нет";
    QTest::newRow("negative") << "-0.16"
                              << "-0.32"
                              << line + "объём единицы «-0.16» не число от 0 до 1000 м³, а "
                                        "таблицы для строки нет";
    QTest::newRow("a big row of small logs") << "0.16"
                                             << "320.0000"
                                             << "";
    QTest::newRow("no volume") << "нет"
                               << "нет"
                               << "";
}

void TestLotWindow::volumesWithoutTheirTableMustBeVolumes()
{
    // Ель's whips tables are not beside the program: the file's volumes are all there is.
    QFETCH(QString, unit);
    QFETCH(QString, total);
    QFETCH(QString, error);
    const Lot lot{Material::Whips,
                  Rows({{"Сосна", "22", "20", "     1", "0.30", "      0.3000"},
                        {"Ель", "19", "16", "     2", unit, total}},
                       {1, 1}),
                  {},
                  {}};
    SaveLotFile(path("без таблицы.tsv"), lot);
    MainWindow form;
    makeRoundwoodLot(form);
    QVERIFY(form.document().save(path("на экране.tsv")));
    const QList<QStringList> onScreen = rowsOf(form);
    boxes_->clear();
    const bool opened = form.document().open(path("без таблицы.tsv"));
    QCOMPARE(opened, error.isEmpty());
    if (opened) {
        QCOMPARE(form.table().contents().rows(), lot.rows);
        return;
    }
    // The lot on screen as it was, with its file.
    QCOMPARE(rowsOf(form), onScreen);
    QCOMPARE(form.table().contents().material(), std::optional<Material>(Material::Roundwood));
    QCOMPARE(form.document().path(), path("на экране.tsv"));
    QCOMPARE(boxes_->boxes.size(), 1);
    QVERIFY2(boxes_->boxes[0].text.endsWith(error + u'.'), qPrintable(boxes_->boxes[0].text));
}

void TestLotWindow::badFilesLeaveTheLotAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    const QByteArray good =
        LotFileText(Lot{Material::Roundwood,
                        Rows({{"Ель", "4.0", "20", "     1", "0.19", "      0.1900"}}),
                        {},
                        {}});
    const QString firstRow = QStringLiteral("строка %1: ").arg(LotLinesBeforeRows + 1);
    QTest::newRow("not a lot file")
        << QByteArray("hello\n") << "строка 1: это не файл партии Дербаля";
    QTest::newRow("truncated") << good.left(good.size() - 20) << firstRow + "полей 4, а нужно 7";
    QTest::newRow("unknown species")
        << QByteArray(good).replace("Ель", "Баобаб")
        << firstRow + "породы «Баобаб» нет в списке пород " + tabDir() + "porods.tab";
    QTest::newRow("a date of measurement that is none")
        << QByteArray(good).replace("Дата обмера\t\n", "Дата обмера\t31.12.2026\n")
        << "строка 12: дата обмера «31.12.2026» не дата вида 2026-12-31";
    QTest::newRow("material without its table")
        << QByteArray(good).replace("Круглые лесоматериалы", "Жерди")
        << "строка 2: нет таблицы объёмов " + tabDir() + "vgerd.tab";
}

void TestLotWindow::badFilesLeaveTheLotAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    MainWindow form;
    makeRoundwoodLot(form);
    QVERIFY(form.document().save(path("на экране.tsv")));
    PickItem(form, 3, 3, QStringLiteral("     9")); // an unsaved change
    const QList<QStringList> rows = rowsOf(form);
    const QString title = form.windowTitle();
    WriteRawFile(path("плохой.tsv"), content);
    boxes_->clear();
    boxes_->questionAnswers = {Answer::No}; // do not save the changes first
    QVERIFY(!form.document().open(path("плохой.tsv")));
    QCOMPARE(boxes_->texts(), (QStringList{"question:Сохранить изменения в партии?",
                                           "error:Не удаётся открыть партию «" +
                                               path("плохой.tsv") + "»: " + error + "."}));
    QCOMPARE(rowsOf(form), rows);
    QCOMPARE(form.windowTitle(), title);
    QVERIFY(form.document().modified());
    QCOMPARE(Parts(form).materialLabel->text(), QStringLiteral("Круглые лесоматериалы:"));
}

void TestLotWindow::unsavedChangesAreAskedAbout()
{
    MainWindow form;
    form.show();
    // Nothing to lose: no question.
    Parts(form).exitAction->trigger();
    QVERIFY(!form.isVisible());
    QVERIFY(boxes_->boxes.isEmpty());

    form.show();
    makeRoundwoodLot(form);
    form.document().autosave().flush();
    const QString recovery = form.document().autosave().path();
    QVERIFY(QFile::exists(recovery));

    boxes_->questionAnswers = {Answer::Cancel};
    Parts(form).exitAction->trigger();
    QVERIFY(form.isVisible());
    QCOMPARE(boxes_->texts(), QStringList{"question:Сохранить изменения в партии?"});

    // Yes with no file yet asks for one; cancelling that keeps the window.
    boxes_->questionAnswers = {Answer::Yes};
    form.document().askSavePath = [] { return QString(); };
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());

    boxes_->questionAnswers = {Answer::Yes};
    form.document().askSavePath = [this] { return path("при выходе.tsv"); };
    QVERIFY(form.close());
    QCOMPARE(Texts(ReadLotFile(path("при выходе.tsv")).lot.rows), rowsOf(form));
    QVERIFY(!QFile::exists(recovery)); // a normal end clears it

    // No: the changes go, and so does the recovery file.
    MainWindow again;
    again.show();
    makeRoundwoodLot(again);
    boxes_->questionAnswers = {Answer::No};
    again.document().autosave().flush();
    QVERIFY(QFile::exists(again.document().autosave().path()));
    QVERIFY(again.close());
    QVERIFY(!QFile::exists(again.document().autosave().path()));
}

void TestLotWindow::recoveryAfterAKill()
{
    // A real program with a lot in it, killed with SIGKILL while it goes on picking.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--work-until-killed")});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(30000));
    const QByteArray ready = child.readLine().trimmed();
    QCOMPARE(ready, QByteArray("lot of 40 rows"));
    QTest::qWait(200); // it keeps picking
    {
        // While it runs, its lot is its own: another copy offers nothing.
        MainWindow second;
        second.document().offerRecovery();
        QVERIFY2(boxes_->boxes.isEmpty(), qPrintable(boxes_->texts().join(u'\n')));
    }
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    MainWindow form;
    form.show();
    boxes_->questionAnswers = {Answer::Yes};
    form.document().offerRecovery();
    QCOMPARE(boxes_->boxes.size(), 1);
    const QString question = boxes_->boxes[0].text;
    QVERIFY2(question.startsWith(QStringLiteral("Прошлая работа с программой завершилась, не "
                                                "сохранив партию: ")),
             qPrintable(question));
    QVERIFY2(question.endsWith(QStringLiteral(", строк: 40 (Круглые лесоматериалы). "
                                              "Восстановить её?")),
             qPrintable(question));
    QCOMPARE(Parts(form).itemGrid->rowCount(), 41);
    for (int r = 1; r <= 40; ++r)
        QCOMPARE(Parts(form).itemGrid->cell(3, r), QString::number(r % 7 + 1).rightJustified(6));
    QCOMPARE(Parts(form).itemGrid->cell(5, 40), QStringLiteral("      1.1400")); // 6 × 0.19
    // Restored into no file: still to be saved.
    QVERIFY(form.document().modified());
    QCOMPARE(form.windowTitle(), QStringLiteral("Дербаль v. 2.0*"));
}

void TestLotWindow::endedBySignals_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("saved");
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGTERM, the lot saved as it stands") << int(SIGTERM) << true;
}

void TestLotWindow::endedBySignals()
{
    // Asked to end by the system, the program ends as at a normal end that cannot ask: the lot
    // is in the recovery file, with its last pick, and is offered at the next start.
    QFETCH(int, signal);
    QFETCH(bool, saved);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--work-until-ended")};
    if (saved)
        arguments.append(path("до выхода.tsv"));
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(30000));
    const QString recovery = QString::fromUtf8(child.readLine().trimmed());
    ::kill(static_cast<pid_t>(child.processId()), signal);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    if (saved) {
        // Nothing to recover: nothing is offered at the next start.
        QVERIFY(!QFile::exists(recovery));
        QVERIFY(!QFile::exists(recovery + QStringLiteral(".info")));
        QVERIFY(!OrphanRecoveryFiles(RecoveryFolder()).contains(recovery));
        QCOMPARE(ReadLotFile(path("до выхода.tsv")).lot.rows.size(), 12);
        return;
    }
    const LotParse left = ReadLotFile(recovery);
    QVERIFY2(left.ok(), qPrintable(left.error));
    QCOMPARE(left.lot.rows.size(), 12);
    QCOMPARE(left.lot.rows[11].count, 9);
    QVERIFY(OrphanRecoveryFiles(RecoveryFolder()).contains(recovery));
}

void TestLotWindow::recoveryDeclinedIsKeptAside()
{
    QString recovery;
    {
        MainWindow form;
        makeRoundwoodLot(form);
        form.document().autosave().flush();
        recovery = form.document().autosave().path();
    } // gone without a normal end
    QVERIFY(QFile::exists(recovery));
    MainWindow form;
    boxes_->questionAnswers = {Answer::No};
    form.document().offerRecovery();
    QVERIFY(!form.table().contents().hasTable());
    QVERIFY(!QFile::exists(recovery));
    const QStringList aside = QDir(RecoveryFolder()).entryList({"recovery-*.tsv"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(ReadLotFile(RecoveryFolder() + u'/' + aside[0]).lot.rows.size(), 3);
    // Nothing is offered twice.
    boxes_->clear();
    form.document().offerRecovery();
    QVERIFY(boxes_->boxes.isEmpty());
}

void TestLotWindow::savedLotRecoveredWithItsFile()
{
    QString recovery;
    {
        MainWindow form;
        makeRoundwoodLot(form);
        QVERIFY(form.document().save(path("осень.tsv")));
        form.document().autosave().flush();
        recovery = form.document().autosave().path();
    } // gone without a normal end
    MainWindow form;
    form.show();
    boxes_->questionAnswers = {Answer::Yes};
    form.document().offerRecovery();
    QCOMPARE(boxes_->boxes.size(), 1);
    QVERIFY2(boxes_->boxes[0].text.startsWith("Прошлая работа с программой завершилась, не закрыв "
                                              "партию «" +
                                              path("осень.tsv") + "», сохранённую в файле: "),
             qPrintable(boxes_->boxes[0].text));
    // The named lot, marked changed; its file is where a save goes.
    QCOMPARE(form.document().path(), path("осень.tsv"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Дербаль v. 2.0 — осень.tsv*"));
    QCOMPARE(rowsOf(form).size(), 3);
    QVERIFY(!QFile::exists(recovery));
    QVERIFY(!QFile::exists(recovery + QStringLiteral(".info"))); // nothing of the gone copy
    QVERIFY(!QFile::exists(recovery + QStringLiteral(".lock")));

    // Changed after its save, it is offered as such.
    PickItem(form, 3, 1, QStringLiteral("     8"));
    form.document().autosave().flush();
    const QString second = form.document().autosave().path();
    QVERIFY(ReadRecoveryInfo(second).file == path("осень.tsv") && !ReadRecoveryInfo(second).saved);
}

void TestLotWindow::restoredLotAsksBeforeOverwritingANewerFile()
{
    // Copy A works on a lot and is killed; copy B adds a row to the same file and saves; A's
    // user restores and saves: asked first, B's row stays unless the answer is yes.
    const QString file = path("общая.tsv");
    QString recovery;
    {
        MainWindow a;
        makeRoundwoodLot(a);
        QVERIFY(a.document().save(file));
        PickItem(a, 3, 1, QStringLiteral("     7"));
        a.document().autosave().flush();
        recovery = a.document().autosave().path();
    } // gone without a normal end
    QVERIFY(ReadRecoveryInfo(recovery).stamp == StampOf(file));
    {
        MainWindow b;
        QVERIFY(b.document().open(file));
        Parts(b).insertRowAction->trigger();
        QVERIFY(b.document().save(file));
        b.document().endNormally();
    }
    QCOMPARE(ReadLotFile(file).lot.rows.size(), 4);
    MainWindow a;
    boxes_->questionAnswers = {Answer::Yes, Answer::No};
    a.document().offerRecovery();
    QCOMPARE(rowsOf(a).size(), 3);
    Parts(a).saveLotAction->trigger();
    QCOMPARE(boxes_->texts().last(), QStringLiteral("question:Файл партии изменён другой "
                                                    "программой после открытия. Перезаписать?"));
    QCOMPARE(ReadLotFile(file).lot.rows.size(), 4); // B's row stays
    QVERIFY(a.document().modified());
}

void TestLotWindow::unreadableRecoveryIsToldAndKeptAside()
{
    // A length beyond the range of a double once ended the program at every start.
    // The file of an earlier version of the program, which had one for every copy.
    const QString recovery = RecoveryFolder() + QStringLiteral("/recovery.tsv");
    QDir().mkpath(RecoveryFolder());
    WriteRawFile(recovery,
                 "Дербаль: партия лесоматериалов\tверсия 1\nМатериал\tКруглые лесоматериалы\n"
                 "Строк\t1\nПорода\tДлина, м.\tДиаметр, см.\tКол-во, ед.\tОбъём ед., м.куб.\t"
                 "Объём всех, м.куб.\tРазряд\nСосна\t1e309\t24\t     5\t0.23\t      1.1500\t\n");
    MainWindow form;
    form.document().offerRecovery();
    QCOMPARE(boxes_->boxes.size(), 1);
    QVERIFY2(boxes_->boxes[0].text.contains(QStringLiteral("строка 5: длина «1e309» не число")),
             qPrintable(boxes_->boxes[0].text));
    QVERIFY(!form.table().contents().hasTable());
    QVERIFY(!QFile::exists(recovery));
}

void TestLotWindow::recoveryThatCannotBeWrittenIsTold()
{
    MainWindow form;
    form.show();
    makeRoundwoodLot(form);
    form.document().autosave().flush();
    // The data folder is gone and a file stands in its place: no write can get there, not even
    // root's.
    QVERIFY(QDir(RecoveryFolder()).removeRecursively());
    WriteRawFile(RecoveryFolder(), "not a folder");
    PickItem(form, 3, 1, QStringLiteral("     7"));
    QTRY_VERIFY(Parts(form).statusMessage->message().startsWith(
        QStringLiteral("Партия не записывается в файл восстановления: ")));
    const QString told = Parts(form).statusMessage->message();
    PickItem(form, 3, 1, QStringLiteral("     8"));
    form.document().autosave().flush();
    QTest::qWait(50);
    QCOMPARE(Parts(form).statusMessage->message(), told); // once, not at every change
    // The lasting mark: after a hover over a menu item and another message, still there, the
    // reason in its tool tip and heard by a screen reader.
    QVERIFY(Parts(form).unprotectedLabel->isVisible());
    QCOMPARE(Parts(form).unprotectedLabel->toolTip(), told);
    QVERIFY(Parts(form).unprotectedLabel->accessibleName().endsWith(told));
    QStatusTipEvent hover(QStringLiteral("Сохранить партию"));
    QApplication::sendEvent(&form, &hover);
    form.showStatus(QStringLiteral("Отчёт записан: где-то"));
    QVERIFY(Parts(form).unprotectedLabel->isVisible());

    QFile::remove(RecoveryFolder());
    PickItem(form, 3, 1, QStringLiteral("     9"));
    QTRY_COMPARE(Parts(form).statusMessage->message(),
                 QStringLiteral("Файл восстановления снова записывается."));
    QVERIFY(!Parts(form).unprotectedLabel->isVisible());
    QCOMPARE(ReadLotFile(form.document().autosave().path()).lot.rows.value(0).count, 9);
}

void TestLotWindow::numbersWrittenOtherwiseStandForTheTables()
{
    // As a spreadsheet saves the lot: text quoted, "4.0" as 4, volumes as plain numbers.
    WriteRawFile(path("из таблицы.tsv"),
                 "\"Дербаль: партия лесоматериалов\"\t\"версия 1\"\t\t\t\t\t\n"
                 "\"Материал\"\t\"Круглые лесоматериалы\"\t\t\t\t\t\n"
                 "\"Строк\"\t2\t\t\t\t\t\n"
                 "\"Порода\"\t\"Длина, м.\"\t\"Диаметр, см.\"\t\"Кол-во, ед.\"\t"
                 "\"Объём ед., м.куб.\"\t\"Объём всех, м.куб.\"\t\"Разряд\"\n"
                 "\"Сосна\"\t4\t24\t5\t0.26\t1.3\t\n"
                 "\"Ель\"\t5\t020\t150\t0.24\t36\t\n");
    MainWindow form;
    QVERIFY(form.document().open(path("из таблицы.tsv")));
    QCOMPARE(rowsOf(form),
             (QList<QStringList>{{"Сосна", "4.0", "24", "     5", "0.26", "      1.3000"},
                                 {"Ель", "5.0", "20", "   150", "0.24", "     36.0000"}}));
    QVERIFY2(boxes_->boxes.isEmpty(), qPrintable(boxes_->texts().join(u'\n')));
    QCOMPARE(Parts(form).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:    37.3000 м.куб."));
}

// The child of recoveryAfterAKill: a lot of 40 rows, then picks of the same counts again and
// again until it is killed.
static int workUntilKilled(int argc, char *argv[])
{
    QApplication app(argc, argv);
    writeTables();
    InstalledBoxes boxes;
    MainWindow form;
    form.show();
    Parts(form).roundwoodAction->trigger();
    for (int r = 2; r <= 40; ++r)
        Parts(form).insertRowAction->trigger();
    for (int r = 1; r <= 40; ++r)
        PickItem(form, 3, r, QString::number(r % 7 + 1).rightJustified(6));
    form.document().autosave().flush();
    std::printf("lot of %d rows\n", Parts(form).itemGrid->rowCount() - 1);
    std::fflush(stdout);
    for (int i = 0;; ++i)
        PickItem(form, 3, 1 + i % 40, QString::number((1 + i % 40) % 7 + 1).rightJustified(6));
}

// The child of endedBySignals: a lot of 12 rows, the last pick not yet in the recovery file
// when the signal comes; then it waits, as a program on the desktop does.
static int workUntilEnded(int argc, char *argv[], const char *savedTo)
{
    QApplication app(argc, argv);
    writeTables();
    InstalledBoxes boxes;
    MainWindow form;
    EndOnTerminationSignals(&form, [&form] {
        form.document().endBySystem();
        QCoreApplication::exit(0);
    });
    form.show();
    Parts(form).roundwoodAction->trigger();
    for (int r = 2; r <= 12; ++r)
        Parts(form).insertRowAction->trigger();
    PickItem(form, 3, 12, QStringLiteral("     9"));
    if (savedTo && !form.document().save(QString::fromLocal8Bit(savedTo)))
        return 3;
    form.document().autosave().flush();
    std::printf("%s\n", qPrintable(form.document().autosave().path()));
    std::fflush(stdout);
    return app.exec();
}

void TestLotWindow::listColumnsChosen()
{
    // A list whose heading names no column: the window shows its first lines and the columns
    // are chosen; the list is read again as each choice changes. The import's answers of other
    // runs are forgotten first, and this one's afterwards.
    ProgramSettings().remove(u"import"_qs);
    const auto forgotten = qScopeGuard([] { ProgramSettings().remove(u"import"_qs); });
    MainWindow form;
    form.show();
    Parts(form).roundwoodAction->trigger();
    WriteRawFile(path("столбцы.csv"),
                 QStringEncoder("windows-1251")(
                     u"Дерево;Метры;Толщина;Сколько\nСосна;4,1;24,3;2\nОсина;5,05;20,5;1\n"_qs));
    form.importer().askPath = [&] { return path("столбцы.csv"); };
    bool asked = false;
    form.importer().choose = [&](ImportDialog &dialog) {
        asked = true;
        [&] {
            dialog.allowanceBox->setValue(5);
            QVERIFY(dialog.previewGrid);
            QCOMPARE(dialog.previewGrid->rowCount(), 2);
            QCOMPARE(dialog.previewGrid->horizontalHeaderItem(2)->text(), u"Толщина"_qs);
            QCOMPARE(dialog.previewGrid->item(1, 0)->text(), u"Осина"_qs);
            QCOMPARE(dialog.summaryLabel->text(), u"Выберите столбцы породы, длины и диаметра."_qs);
            QVERIFY(!dialog.addButton->isEnabled());
            QCOMPARE(UnnamedControls(&dialog).join(u','), QString());
            dialog.columnBoxes[0]->setCurrentIndex(0);
            dialog.columnBoxes[1]->setCurrentIndex(1);
            dialog.columnBoxes[2]->setCurrentIndex(1);
            QCOMPARE(dialog.summaryLabel->text(), u"Один столбец выбран дважды."_qs);
            QVERIFY(!dialog.addButton->isEnabled());
            // Shown, it says each choice with the summary: a screen reader says nothing of a
            // closed box's new value.
            dialog.show();
            dialog.columnBoxes[2]->setCurrentText(u"3: Толщина"_qs);
            QCOMPARE(dialog.summaryLabel->text(), u"Будет взято: 2 бревна."_qs);
            QStringList said;
            for (const SpokenNotice *notice : dialog.findChildren<SpokenNotice *>())
                said.append(notice->accessibleName());
            QVERIFY2(said.contains(u"3: Толщина. Будет взято: 2 бревна."_qs),
                     qPrintable(said.join(u" | ")));
            dialog.columnBoxes[3]->setCurrentText(u"4: Сколько"_qs);
            QCOMPARE(dialog.summaryLabel->text(), u"Будет взято: 3 бревна."_qs);
            QCOMPARE(dialog.groupGrid->rowCount(), 2);
            QVERIFY(dialog.addButton->isEnabled());
            dialog.addButton->click();
        }();
        return dialog.result() == QDialog::Accepted;
    };
    form.findChild<QAction *>(QStringLiteral("ImportItem"))->trigger();
    QVERIFY(asked);
    QCOMPARE(Texts(form.table().contents().rows())[0].mid(0, 4),
             (QStringList{u"Сосна"_qs, u"4.0"_qs, u"24"_qs, u"     2"_qs}));
    QCOMPARE(Texts(form.table().contents().rows())[1].mid(0, 4),
             (QStringList{u"Осина"_qs, u"5.0"_qs, u"20"_qs, u"     1"_qs}));

    // The next list with that heading line opens with the columns chosen, read at once.
    WriteRawFile(
        path("столбцы-2.csv"),
        QStringEncoder("windows-1251")(u"Дерево;Метры;Толщина;Сколько\nСосна;4,1;24,6;3\n"_qs));
    form.importer().askPath = [&] { return path("столбцы-2.csv"); };
    asked = false;
    form.importer().choose = [&](ImportDialog &dialog) {
        asked = true;
        [&] {
            QCOMPARE(dialog.columnBoxes[0]->currentText(), u"1: Дерево"_qs);
            QCOMPARE(dialog.columnBoxes[2]->currentText(), u"3: Толщина"_qs);
            QCOMPARE(dialog.columnBoxes[3]->currentText(), u"4: Сколько"_qs);
            QCOMPARE(dialog.summaryLabel->text(), u"Будет взято: 3 бревна."_qs);
            QVERIFY(dialog.addButton->isEnabled());
        }();
        return false;
    };
    form.findChild<QAction *>(QStringLiteral("ImportItem"))->trigger();
    QVERIFY(asked);
}

void TestLotWindow::staleWindowAsksBeforeOverwriting()
{
    // One lot open in two windows: A adds a row and saves; B's save would put the file back.
    const QString file = path("двое.tsv");
    {
        MainWindow maker;
        makeRoundwoodLot(maker);
        QVERIFY(maker.document().save(file));
    }
    MainWindow a, b;
    QVERIFY(a.document().open(file) && b.document().open(file));

    // A lot as its file holds it needs no save: the file is not written at all.
    const FileStamp opened = StampOf(file);
    Parts(b).saveLotAction->trigger();
    QCOMPARE(StampOf(file), opened);

    Parts(a).insertRowAction->trigger();
    Parts(a).saveLotAction->trigger();
    QCOMPARE(ReadLotFile(file).lot.rows.size(), 4);
    QVERIFY(boxes_->boxes.isEmpty());

    PickItem(b, 3, 1, QStringLiteral("     7"));
    boxes_->questionAnswers = {Answer::No};
    Parts(b).saveLotAction->trigger();
    QCOMPARE(boxes_->texts(), QStringList{"question:Файл партии изменён другой программой после "
                                          "открытия. Перезаписать?"});
    QCOMPARE(ReadLotFile(file).lot.rows.size(), 4); // A's row stays
    QVERIFY(b.document().modified());

    // Asked again, and yes: B's lot goes into the file; then no more questions.
    boxes_->clear();
    boxes_->questionAnswers = {Answer::Yes};
    Parts(b).saveLotAction->trigger();
    QCOMPARE(boxes_->boxes.size(), 1);
    QCOMPARE(ReadLotFile(file).lot.rows.size(), 3);
    QVERIFY(!b.document().modified());
    boxes_->clear();
    PickItem(b, 3, 1, QStringLiteral("     8"));
    Parts(b).saveLotAction->trigger();
    QVERIFY(boxes_->boxes.isEmpty());
    QCOMPARE(ReadLotFile(file).lot.rows[0].count, 8);
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--work-until-killed") == 0)
        return workUntilKilled(1, argv);
    if (argc > 1 && qstrcmp(argv[1], "--work-until-ended") == 0)
        return workUntilEnded(1, argv, argc > 2 ? argv[2] : nullptr);
    QApplication app(argc, argv);
    TestLotWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lotwindow.moc"

void TestLotWindow::detailsOfTheLot()
{
    MainWindow form;
    form.show();
    QVERIFY(!Parts(form).lotDetailsAction->isEnabled()); // no lot yet
    makeRoundwoodLot(form);
    QVERIFY(form.document().save(path("с шапкой.tsv")));

    // Typed into the dialog as a user does; the date is today's until one is given.
    QDate shownDate;
    QTimer::singleShot(0, &form, [&] {
        LotDetailsDialog *dialog = Parts(form).detailsDialog;
        QVERIFY(dialog->isVisible());
        shownDate = dialog->dateField->date();
        auto *organization = dialog->findChild<QLineEdit *>(QStringLiteral("OrganizationEdit"));
        QCOMPARE(organization->accessibleName(), QStringLiteral("Организация"));
        QCOMPARE(UnnamedControls(dialog).join(u','), QString());
        typeText(organization, QStringLiteral("Лесхоз"));
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("QuarterEdit")), "12");
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    Parts(form).lotDetailsAction->trigger();
    QCOMPARE(shownDate, QDate::currentDate());
    LotDetails expected;
    expected.value(DetailField::Organization) = QStringLiteral("Лесхоз");
    expected.value(DetailField::Quarter) = QStringLiteral("12");
    expected.value(DetailField::MeasuredOn) = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(form.table().contents().details(), expected);
    QVERIFY(form.document().modified());

    // Cancelled, nothing changes.
    QTimer::singleShot(0, &form, [&] {
        typeText(Parts(form).detailsDialog->textFields[0], QStringLiteral(" и ещё"));
        Parts(form).detailsDialog->reject();
    });
    Parts(form).lotDetailsAction->trigger();
    QCOMPARE(form.table().contents().details(), expected);

    // One step of undo; kept by the recovery file and by the lot's file.
    Parts(form).undoAction->trigger();
    QVERIFY(form.table().contents().details().isEmpty());
    Parts(form).redoAction->trigger();
    QCOMPARE(form.table().contents().details(), expected);
    form.document().autosave().flush();
    QCOMPARE(ReadLotFile(form.document().autosave().path()).lot.details, expected);
    QVERIFY(form.document().save(path("с шапкой.tsv")));
    MainWindow again;
    QVERIFY(again.document().open(path("с шапкой.tsv")));
    QCOMPARE(again.table().contents().details(), expected);
}

void TestLotWindow::detailsKeptWholeByOkWithoutAChange()
{
    // Details from a lot file that the dialog's fields would cut or trim: OK without a change
    // changes nothing, and an edit of one field leaves the others whole.
    MainWindow form;
    form.show();
    makeRoundwoodLot(form);
    LotDetails details;
    details.value(DetailField::Organization) = QString(10000, u'Л');
    details.value(DetailField::Forestry) = QStringLiteral("  ") + QString(300, u'В');
    details.value(DetailField::Place) = QStringLiteral("склад\nдвор ");
    form.table().setDetails(details);
    QVERIFY(form.document().save(path("длинные.tsv")));
    const quint64 generation = form.table().contents().generation();

    QTimer::singleShot(0, &form, [&] {
        QCOMPARE(Parts(form).detailsDialog->textFields[0]->text().size(), 10000); // shown whole
        Parts(form).detailsDialog->accept();
    });
    Parts(form).lotDetailsAction->trigger();
    QCOMPARE(form.table().contents().details(), details);
    QCOMPARE(form.table().contents().generation(), generation);
    QVERIFY(!form.document().modified());

    QTimer::singleShot(0, &form, [&] {
        typeText(Parts(form).detailsDialog->textFields[int(DetailField::Quarter)],
                 QStringLiteral("7"));
        Parts(form).detailsDialog->accept();
    });
    Parts(form).lotDetailsAction->trigger();
    LotDetails expected = details;
    expected.value(DetailField::Quarter) = QStringLiteral("7");
    expected.value(DetailField::MeasuredOn) = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(form.table().contents().details(), expected);
}

void TestLotWindow::recentLots()
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "derbal", "derbal").clear();
    {
        MainWindow form;
        makeRoundwoodLot(form);
        for (const char *name : {"первая.tsv", "вторая.tsv", "третья.tsv"})
            QVERIFY(form.document().save(path(name)));
        QVERIFY(form.document().open(path("первая.tsv")));
        QCOMPARE(form.recentLots().paths(),
                 (QStringList{path("первая.tsv"), path("третья.tsv"), path("вторая.tsv")}));
    }
    // Kept for the next start; a lot that is gone is shown greyed, and can be removed.
    QVERIFY(QFile::remove(path("вторая.tsv")));
    MainWindow form;
    form.show();
    emit Parts(form).recentLotsMenu->aboutToShow();
    QStringList shown;
    for (QAction *item : Parts(form).recentLotsMenu->actions())
        shown.append((item->isEnabled() ? "" : "~") + item->text());
    QCOMPARE(shown, (QStringList{"&1 первая.tsv", "&2 третья.tsv", "~&3 вторая.tsv (нет файла)", "",
                                 "&Убрать отсутствующие", "&Очистить список"}));
    // A click opens the lot.
    Parts(form).recentLotsMenu->actions()[1]->trigger();
    QCOMPARE(form.document().path(), path("третья.tsv"));
    QCOMPARE(form.recentLots().paths().first(), path("третья.tsv"));
    emit Parts(form).recentLotsMenu->aboutToShow();
    form.findChild<QAction *>(QStringLiteral("RemoveMissingLotsItem"))->trigger();
    QCOMPARE(form.recentLots().paths(), (QStringList{path("третья.tsv"), path("первая.tsv")}));
    QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope, "derbal", "derbal")
                 .value("recentLots")
                 .toStringList(),
             form.recentLots().paths());

    // Never more than eight, the oldest going first.
    RecentLots recent;
    for (int i = 0; i < 10; ++i)
        recent.add(QStringLiteral("/партии/%1.tsv").arg(i));
    recent.add(QStringLiteral("/партии/5.tsv"));
    QCOMPARE(recent.paths().size(), RecentLots::MaxCount);
    QCOMPARE(recent.paths().first(), QStringLiteral("/партии/5.tsv"));
    QCOMPARE(recent.paths().last(), QStringLiteral("/партии/2.tsv"));
}

void TestLotWindow::lotFileDroppedOnTheWindow()
{
    {
        MainWindow form;
        makeRoundwoodLot(form);
        QVERIFY(form.document().save(path("брошенная.tsv")));
    }
    MainWindow form;
    form.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("брошенная.tsv"))});
    const QPoint inside = form.rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE(form.document().path(), path("брошенная.tsv"));
    QCOMPARE(rowsOf(form).size(), 3);

    // Two files, or something that is no file, are not taken.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(path("a.tsv")), QUrl::fromLocalFile(path("b.tsv"))});
    QDragEnterEvent refused(inside, Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QApplication::sendEvent(&form, &refused);
    QVERIFY(!refused.isAccepted());
}

void TestLotWindow::measurementsDroppedBeforeAMaterial()
{
    // A caliper's list dropped on a window just opened: the material is asked, its table
    // started, and the list imported into it; asked and cancelled, nothing is started.
    WriteRawFile(path("замеры.csv"),
                 QStringLiteral("Порода;Длина, м;Диаметр, см\nСосна;4,1;24,3\n").toUtf8());
    const auto dropOn = [&](MainWindow &form) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path("замеры.csv"))});
        QDragEnterEvent enter(form.rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QDropEvent drop(form.rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        QVERIFY(drop.isAccepted());
    };
    MainWindow cancelled;
    cancelled.show();
    bool askedMaterial = false;
    cancelled.importer().askMaterial = [&] {
        askedMaterial = true;
        return std::optional<Material>();
    };
    dropOn(cancelled);
    QTRY_VERIFY(askedMaterial);
    QVERIFY(!cancelled.table().contents().hasTable());

    MainWindow form;
    form.show();
    form.importer().askMaterial = [] { return std::optional<Material>(Material::Roundwood); };
    bool asked = false;
    form.importer().choose = [&](ImportDialog &dialog) {
        asked = true;
        return dialog.addButton->isEnabled();
    };
    dropOn(form);
    QTRY_VERIFY(asked);
    QCOMPARE(form.table().contents().material(), std::optional<Material>(Material::Roundwood));
    QCOMPARE(Texts(form.table().contents().rows()),
             (QList<QStringList>{{u"Сосна"_qs, u"4.0"_qs, u"24"_qs, u"     1"_qs, u"0.26"_qs,
                                  u"      0.2600"_qs}}));
    QVERIFY(boxes_->boxes.isEmpty());
}

void TestLotWindow::measurementsImported()
{
    // "Файл" → "Импорт замеров…" (Ctrl+I): a caliper's list with a group no species stands for;
    // the dialog asks for it (and refuses to add before), says what is left out; the logs join
    // the lot in one step of undo, in the journal with their measured diameters.
    MainWindow form;
    form.show();
    QVERIFY(!form.findChild<QAction *>(QStringLiteral("ImportItem"))->isEnabled());
    Parts(form).roundwoodAction->trigger();
    QAction *importAction = form.findChild<QAction *>(QStringLiteral("ImportItem"));
    QVERIFY(importAction->isEnabled());
    QCOMPARE(importAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    WriteRawFile(path("калипер.csv"),
                 QStringLiteral("Порода;Длина, м;Диаметр, см;Кол-во\nСосна;4,1;24,3;2\n"
                                "LAUV;5,05;20,5;1\nЕль;3,9;20;1\n")
                     .toUtf8());
    form.importer().askPath = [&] { return path("калипер.csv"); };
    bool asked = false;
    form.importer().choose = [&](ImportDialog &dialog) {
        asked = true;
        [&] {
            QCOMPARE(UnnamedControls(&dialog).join(u','), QString());
            QVERIFY(
                dialog.summaryLabel->text().contains(QStringLiteral("Выберите породу для: LAUV")));
            QVERIFY(!dialog.addButton->isEnabled());
            dialog.speciesBoxOf(1)->setCurrentText(QStringLiteral("Осина"));
            dialog.allowanceBox->setValue(5);
            QVERIFY(dialog.addButton->isEnabled());
            QCOMPARE(dialog.summaryLabel->text(),
                     QStringLiteral("Будет взято: 3 бревна. Не взято: короче 4.05 м: 1 бревно."));
            QVERIFY(dialog.leftOutText->toPlainText().startsWith(QStringLiteral("строка 4: Ель")));
        }();
        return true;
    };
    importAction->trigger();
    QVERIFY(asked);
    QCOMPARE(form.table().contents().rowCount(), 2); // the starting row gave its place
    QCOMPARE(Texts(form.table().contents().rows())[0].mid(0, 4),
             (QStringList{QStringLiteral("Сосна"), QStringLiteral("4.0"), QStringLiteral("24"),
                          QStringLiteral("     2")}));
    QCOMPARE(Texts(form.table().contents().rows())[1].mid(0, 4),
             (QStringList{QStringLiteral("Осина"), QStringLiteral("5.0"), QStringLiteral("20"),
                          QStringLiteral("     1")}));
    QCOMPARE(form.table().contents().logs().size(), 2);
    QCOMPARE(form.table().contents().logs()[0].hundredths, 2430);
    QCOMPARE(Parts(form).statusMessage->text(),
             QStringLiteral("Импорт: 3 бревна из «калипер.csv»"));
    Parts(form).undoAction->trigger();
    QCOMPARE(Parts(form).statusMessage->text(), QStringLiteral("Отменено: Импорт: 3 бревна"));
    QVERIFY(form.table().contents().logs().isEmpty());

    // A file that is none is told, naming it; the lot stays.
    WriteRawFile(path("отчёт.hpr"), "<?xml version=\"1.0\"?><html/>");
    form.importer().askPath = [&] { return path("отчёт.hpr"); };
    asked = false;
    importAction->trigger();
    QVERIFY(!asked);
    QCOMPARE(boxes_->boxes.size(), 1);
    QVERIFY(boxes_->texts().constFirst().contains(QStringLiteral("отчёт.hpr")));
    QVERIFY(boxes_->texts().constFirst().contains(QStringLiteral("не файл производства")));
    boxes_->boxes.clear();

    // A broken one is told with its line, in one sentence (the reader's own text ends in a
    // full stop already); the lot stays as it was.
    const QList<QStringList> rowsBefore = Texts(form.table().contents().rows());
    const qsizetype logsBefore = form.table().contents().logs().size();
    WriteRawFile(path("обрыв.hpr"), "<?xml version=\"1.0\"?>\n<HarvestedProduction "
                                    "xmlns=\"urn:skogforsk:stanford2010\">\n<Machine>\n</Stem>\n");
    form.importer().askPath = [&] { return path("обрыв.hpr"); };
    importAction->trigger();
    QVERIFY(!asked);
    QCOMPARE(boxes_->boxes.size(), 1);
    const QString told = boxes_->texts().constFirst();
    QVERIFY2(told.startsWith(QStringLiteral("error:Файл «") + path("обрыв.hpr") +
                             QStringLiteral("», строка 4: ")),
             qPrintable(told));
    QVERIFY2(told.endsWith(u'.') && !told.endsWith(QStringLiteral("..")), qPrintable(told));
    QCOMPARE(Texts(form.table().contents().rows()), rowsBefore);
    QCOMPARE(form.table().contents().logs().size(), logsBefore);
    boxes_->boxes.clear();
}
