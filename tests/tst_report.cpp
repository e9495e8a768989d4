// The report, built in a real headless LibreOffice that the test starts and ends, and read back
// cell by cell.

#include <signal.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "common/errors.h"
#include "common/textgrid.h"
#include "muteoffice.h"
#include "recordingboxes.h"
#include "report/cellvalues.h"
#include "report/exportjob.h"
#include "report/office.h"
#include "report/report.h"
#include "reportfixture.h"
#include "reportreader.h"
#include "rowtexts.h"
#include "tables/tablefolder.h"
#include "worktable/worktable.h"

namespace {

// The look expected of heading cells and framed cells, in the values `look()` returns. A side
// without a line reads as 0, as the top of the grand total in `oneItem` does.
constexpr int Green = 0xCCFFCC;
constexpr int Thin = 26;

// The office process that runs with the profile.
pid_t OfficePid(const QString &profileDirectory)
{
    // An office started with a private profile carries it on its command line as a file URL, so
    // the plain path is turned into the same fully encoded form before the bytes are compared.
    const QByteArray profile =
        QUrl::fromLocalFile(profileDirectory).toString(QUrl::FullyEncoded).toUtf8();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // `/proc` also holds folders that are no processes, whose names do not parse as numbers. A
        // process may also end between the listing and the open; it is passed over in the same
        // way.
        if (!number || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        // Both parts are needed: the profile tells the test's office from one the user has
        // running, and `soffice.bin` tells the working process from a launcher started with the
        // same arguments.
        if (line.contains("soffice.bin") && line.contains(profile))
            return pid;
    }
    // The caller must check for a positive result before sending a signal: `kill` with -1
    // addresses every process the user may signal.
    return -1;
}

// SHA-256 of the whole content, to compare a file before and after an export. A file that cannot
// be opened gives an empty array instead of a hash.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Expected cells carry their kind with them: `num(4)` asks for a cell holding a number, while
// `text("4.0")` asks for the characters as they stand. Several tests turn on this difference.
CellValue num(double n)
{
    return CellValue::ofNumber(n);
}

CellValue text(const char *t)
{
    return CellValue::ofText(QString::fromUtf8(t));
}

// A worksheet that passes every call on, and fails on the sort when asked to.
class FailingSort final : public Worksheet {
  public:
    // Takes over the real sheet, so wrapping leaves the caller with one object to own. The calls
    // before the sort reach the office through it, which lets a test look at what was written
    // before the failure.
    explicit FailingSort(std::unique_ptr<Worksheet> sheet) : s(std::move(sheet)) {}
    void setName(const QString &n) override { s->setName(n); }
    void deleteRow(int r) override { s->deleteRow(r); }
    void insertRow(int r) override { s->insertRow(r); }
    void setValue(int r, int c, const CellValue &v) override { s->setValue(r, c, v); }
    CellValue value(int r, int c) override { return s->value(r, c); }
    // The block and the keys are ignored: the call fails before anything reaches the office.
    // `errorSwitchesScreenUpdatingBackOn` expects exactly this text to come out of the export.
    void sortRows(const CellBlock &, const QList<SortKey> &) override
    {
        throw Error(QStringLiteral("сбой сортировки"));
    }
    void setFormat(const CellBlock &b, FormatProperty p, int v) override { s->setFormat(b, p, v); }
    void setRowHeight(const CellBlock &b, int v) override { s->setRowHeight(b, v); }
    void setBorder(const CellBlock &b, int i, BorderProperty p, int v) override
    {
        s->setBorder(b, i, p, v);
    }
    int columnCount(const CellBlock &b) override { return s->columnCount(b); }
    int rowCount(const CellBlock &b) override { return s->rowCount(b); }
    void addColumnChart(const CellBlock &d, const CellBlock &p, const QString &t) override
    {
        s->addColumnChart(d, p, t);
    }

  private:
    std::unique_ptr<Worksheet> s;
};

} // namespace

class TestReport : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs `initTestCase` once before the tests, `cleanupTestCase` once after them, and
    // `cleanup` after each test, for a data-driven one after each of its rows.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void oneItem();
    void groupsOfSpeciesAndLengths();
    void rowsWithoutAVolumeUnderTheTotal();
    void tallySheetWithItsChart();
    void headOfTheReport();
    void reportIntoAFile_data();
    void reportIntoAFile();
    void reportFileWholeOrNotAtAll_data();
    void reportFileWholeOrNotAtAll();
    void reportWrittenThroughALink();
    void pageHeadingsEverySixtyRows();
    void printedPagesBeginWithTheHeadings();
    void gridTextsAreDataNeverFormulas_data();
    void gridTextsAreDataNeverFormulas();
    void plainDecimalsBecomeNumbers_data();
    void plainDecimalsBecomeNumbers();
    void templateThatIsNotAWorkbook();
    void protectedTemplateSheet();
    void templateStaysUnchanged();
    void noOffice();
    void missingTemplate();
    void errorSwitchesScreenUpdatingBackOn();
    void officeThatNeverAnswers();
    void cancelAtAnyMomentOfTheStart();
    void exportOffTheCallersThread();
    void templateLoadThatHangs();
    void cancelledReportIsTitledUnfinished();
    void reportWindowClosedDuringTheExport_data();
    void reportWindowClosedDuringTheExport();
    void lotSavedBackByCalcOpensAgain();
    void officeStartedForAReportEndsWhenIdle();

  private:
    // Exports the grid and keeps the workbook for inspection.
    ReportReader &exportGrid(const TextGrid &grid, bool failSort = false, bool fast = false,
                             const QString &templatePath = QString(),
                             const ReportSettings &settings = {});
    // A report with a head, rows of two species and a row without a volume, into the file.
    ExportOutcome exportIntoFile(const QString &path, const QString &templatePath = QString());

    // Declared first and so destroyed last: the office profile lies in this folder, and its
    // removal must come after everything that uses the profile.
    QTemporaryDir dir_;
    RecordingBoxes boxes_; // what the exports of a test tell
    // How to reach the shared office. Tests that need another one copy these options and change
    // the pipe name, so the shared office stays untouched.
    OfficeOptions office_;
    QString template_;
    // The workbook of the latest export, held so that `cleanup` can close it. The reference
    // `exportGrid` returns points into this, so it ends with the next export or with `cleanup`.
    std::unique_ptr<ReportReader> report_;
};

void TestReport::initTestCase()
{
    office_ = PrivateOffice(dir_.filePath(QStringLiteral("profile")));
    template_ = ReportTemplatePath(QStringLiteral(DERBAL_TEMPLATE_DIR));
    // A failed check here makes Qt Test skip all the tests, so without a template or an office
    // there is one clear failure instead of one for each export.
    QVERIFY(QFile::exists(template_));
    QVERIFY(StartOffice(office_)); // started once, reused by every export
}

void TestReport::cleanupTestCase()
{
    // Ends the process before the test object goes, and with it `dir_`, the folder that holds the
    // profile the office is running on.
    TerminateHeadlessOffice(office_);
}

void TestReport::cleanup()
{
    // The office outlives the test, so a document left open would still be listed when a later
    // test looks at the titles. The pointer is null after tests that kept no workbook.
    if (report_)
        report_->close();
    report_.reset();
}

// Runs a whole export in the calling thread and hands back a reader on the workbook it filled.
// `failSort` makes the sort throw, `fast` puts the buffering layer in between as the program does,
// and an empty `templatePath` means the shipped template. An error of the build leaves as an
// exception, after the half-built workbook has been put into `report_`.
ReportReader &TestReport::exportGrid(const TextGrid &grid, bool failSort, bool fast,
                                     const QString &templatePath, const ReportSettings &settings)
{
    // Lives outside the application object because the export owns that one and drops it at the
    // end; `Keeping` writes the real workbook here through a reference.
    std::shared_ptr<Workbook> opened;
    // Keeps the workbook the export opens, to read it back afterwards.
    class Keeping : public SpreadsheetApplication, public Workbook {
      public:
        // One object plays both application and workbook, so that it can also stand between the
        // export and each sheet it asks for.
        Keeping(std::unique_ptr<SpreadsheetApplication> app, std::shared_ptr<Workbook> &opened,
                bool failSort)
            : app_(std::move(app)), opened_(opened), failSort_(failSort)
        {
        }
        void setVisible(bool v) override { app_->setVisible(v); }
        void setScreenUpdating(bool on) override { app_->setScreenUpdating(on); }
        std::shared_ptr<Workbook> openWorkbook(const QString &path) override
        {
            // When the office cannot open the book this throws and `opened_` stays null; the
            // handler in `exportGrid` then has nothing to keep.
            opened_ = app_->openWorkbook(path);
            // An aliasing pointer with no owner: it points at this object but neither counts nor
            // deletes it. The application is already owned by a `unique_ptr`, and a second owner
            // would delete it twice. The workbook is therefore valid just as long as the
            // application lives.
            return std::shared_ptr<Workbook>(std::shared_ptr<Workbook>(), this);
        }
        std::unique_ptr<Worksheet> worksheet(int index) override
        {
            // Sheets fetched by index get the failing sort; a sheet added by name is passed on as
            // it is.
            if (failSort_)
                return std::make_unique<FailingSort>(opened_->worksheet(index));
            return opened_->worksheet(index);
        }
        std::unique_ptr<Worksheet> addWorksheet(const QString &name) override
        {
            return opened_->addWorksheet(name);
        }
        void markFinished() override { opened_->markFinished(); }
        void store(const QString &path) override { opened_->store(path); }
        void close() override { opened_->close(); }

      private:
        std::unique_ptr<SpreadsheetApplication> app_;
        std::shared_ptr<Workbook> &opened_;
        bool failSort_;
    };
    // The workbook is kept for inspection also when the export ends in an error.
    const auto create = [&]() -> std::unique_ptr<SpreadsheetApplication> {
        // `Keeping` sits directly on the office and the buffer goes around it. What lands in
        // `opened` is thus the office's own workbook, and the later reading sees what truly
        // arrived there, not what a buffer remembers.
        auto keeping = std::make_unique<Keeping>(StartOffice(office_), opened, failSort);
        if (fast)
            return BufferedApplication(std::move(keeping));
        return keeping;
    };
    try {
        // Two ways to fail meet here: an error while the report is built comes out as an
        // exception, whereas a missing template or an office that cannot be started is told
        // through the boxes and the call returns normally.
        ExportReport(grid, create, templatePath.isEmpty() ? template_ : templatePath, boxes_,
                     settings);
    } catch (...) {
        // Kept before the error goes on, so a test can inspect the unfinished report and `cleanup`
        // closes it.
        if (opened)
            report_ = std::make_unique<ReportReader>(opened);
        throw;
    }
    // Reached when the export returned without an exception yet opened nothing. There is no
    // workbook to return a reference to, and `QVERIFY` cannot be used in a function that returns a
    // value, so the run is aborted.
    if (!opened)
        qFatal("the export opened no workbook");
    report_ = std::make_unique<ReportReader>(opened);
    return *report_;
}

void TestReport::oneItem()
{
    // The boxes are shared by the tests and collect what they are told; clearing them makes the
    // emptiness check speak of this export alone.
    RecordingBoxes &boxes = boxes_;
    boxes.clear();
    // A row of the grid is species, length, diameter, pieces, volume of one piece and volume of
    // the row: 5 pieces of 0.21 make 1.0500. The numbers are padded with blanks, as the grid shows
    // them.
    ReportReader &r =
        exportGrid(ReportGrid({{"Сосна", "4.0", "24", "     5", "0.21", "      1.0500"}}));
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(r.sheetName(), QStringLiteral("Отчет"));
    // The export switches screen updating off for its work; left off, the user would face a window
    // that does not redraw.
    QVERIFY(!r.screenUpdatingOff());
    QVERIFY(r.modifiedAndUntitled());

    // The template's title block stays; headings in 13, the item in 14, its subtotal in 15, the
    // species total in 16, row 17 empty, the grand total in 18, the signatures below.
    QCOMPARE(r.value(1, 1), text("ВЕДОМОСТЬ ОБМЕРА И УЧЁТА ЛЕСОПРОДУКЦИИ"));
    QCOMPARE(r.value(11, 1), text("Результаты обмера:"));
    for (int c = 1; c <= 6; ++c)
        QCOMPARE(r.value(13, c), CellValue::ofText(ReportHeadings[c - 1]));
    // The texts of the grid arrive as numbers: "4.0" as 4, the padded "     5" as 5 and "
    // 1.0500" as 1.05.
    QList<CellValue> item{text("Сосна"), num(4), num(24), num(5), num(0.21), num(1.05)};
    for (int c = 1; c <= 6; ++c)
        QCOMPARE(r.value(14, c), item[c - 1]);
    // An "x" stands in the columns that are not summed: diameter and volume of one piece in the
    // subtotal, and the length as well in the species total.
    QList<CellValue> subtotal{text("Итого"), text("длина 4"), text("x"),
                              num(5),        text("x"),       num(1.05)};
    QList<CellValue> total{text("ВСЕГО СОСНА"), text("x"), text("x"), num(5), text("x"), num(1.05)};
    for (int c = 1; c <= 6; ++c) {
        QCOMPARE(r.value(15, c), subtotal[c - 1]);
        QCOMPARE(r.value(16, c), total[c - 1]);
        QCOMPARE(r.value(17, c), CellValue::empty());
    }
    // The blank at the end belongs to the label; `rowsWithoutAVolumeUnderTheTotal` searches for
    // the same text.
    QCOMPARE(r.value(18, 1), text("Всего лесопродукции "));
    QCOMPARE(r.value(18, 2), text("1.05 куб.м."));
    QCOMPARE(r.value(18, 4), num(5)); // the lot's pieces
    QCOMPARE(r.value(20, 1), text("Сдал:"));
    QCOMPARE(r.value(22, 1), text("Принял:"));

    // Headings: green, centred, a full grid of thin lines.
    const CellLook heading = r.look(13, 3);
    QCOMPARE(heading.backColor, Green);
    QVERIFY(heading.centredHorizontally && heading.centredVertically);
    QCOMPARE(heading.left, Thin);
    QCOMPARE(heading.right, Thin);
    QCOMPARE(heading.top, Thin);
    QCOMPARE(heading.bottom, Thin);
    // Items, subtotal: framed; the subtotal bold with its x centred.
    QVERIFY(!r.look(14, 1).bold);
    QCOMPARE(r.look(14, 4).right, Thin);
    const CellLook x = r.look(15, 3);
    QVERIFY(x.bold && x.centredHorizontally);
    QCOMPARE(x.bottom, Thin);
    // The species total: bold, centred vertically, framed, 18 points high.
    const CellLook species = r.look(16, 1);
    QVERIFY(species.bold && species.centredVertically);
    QCOMPARE(species.left, Thin);
    QCOMPARE(r.rowHeight(16), 18.0);
    // The grand total: bold, the sum in 12 points, 18 points high, no frame.
    QVERIFY(r.look(18, 1).bold);
    QCOMPARE(r.look(18, 2).fontSize, 12.0);
    QCOMPARE(r.rowHeight(18), 18.0);
    QCOMPARE(r.look(18, 2).top, 0);
    QCOMPARE(species.bottom, Thin); // the frame closes under the table
}

void TestReport::tallySheetWithItsChart()
{
    // Rows of two species in three classes, the species in the list's order (Ель first), two
    // logs measured: the second sheet counts the pieces by class, and the office draws them.
    ReportSettings settings;
    // Opposite to the order in which the grid first names the species, so the columns of the tally
    // sheet show which of the two orders was taken.
    settings.speciesOrder = {"Ель", "Сосна"};
    // Both pieces of the Ель row are measured, at 2090 each, which the sheet shows as 20.9 cm. The
    // ten pieces of Сосна have no measured logs, so their mean has to come from the diameter
    // classes.
    settings.logs = {LogOf("Ель", "6.5", "20", 2090, 2)};
    ReportReader &r =
        exportGrid(ReportGrid({{"Сосна", "4.0", "24", "     5", "0.21", "      1.0500"},
                               {"Ель", "6.5", "20", "     2", "0.2", "      0.4000"},
                               {"Сосна", "6.5", "16", "     1", "0.1", "      0.1000"},
                               {"Сосна", "4.0", "20", "     4", "0.1", "      0.4000"}}),
                   false, true, QString(), settings);
    QCOMPARE(r.sheetNames(), (QStringList{"Отчет", "Пересчёт"}));
    // Sheets are counted from 1. From here on `value` and `look` read the tally sheet instead of
    // the report.
    r.useSheet(2);
    const auto row = [&](int at) {
        QList<CellValue> cells;
        for (int c = 1; c <= 4; ++c)
            cells.append(r.value(at, c));
        return cells;
    };
    // A class in which a species has no pieces stays an empty cell; a 0 would not pass.
    const CellValue none = CellValue::empty();
    QCOMPARE(r.value(1, 1), text("ПЕРЕСЧЁТ ПО СТУПЕНЯМ ТОЛЩИНЫ, ШТ."));
    QCOMPARE(row(3),
             (QList<CellValue>{text("Диаметр, см"), text("Ель"), text("Сосна"), text("Всего")}));
    QCOMPARE(row(4), (QList<CellValue>{num(16), none, num(1), num(1)}));
    QCOMPARE(row(5), (QList<CellValue>{num(20), num(2), num(4), num(6)}));
    QCOMPARE(row(6), (QList<CellValue>{num(24), none, num(5), num(5)}));
    QCOMPARE(row(7), (QList<CellValue>{text("Всего"), num(2), num(10), num(12)}));
    QCOMPARE(row(8)[0], text("Средний диаметр, см"));
    // Сосна: (5·24 + 1·16 + 4·20) / 10 = 21.6. The lot: (2·20.9 + 216) / 12 = 21.483, stored as
    // 21.5. The tolerance allows for floating-point noise alone, so a cell holding the unrounded
    // mean would fail.
    for (const auto &[col, mean] : {std::pair{2, 20.9}, {3, 21.6}, {4, 21.5}})
        QVERIFY2(std::abs(r.value(8, col).number - mean) < 1e-9,
                 qPrintable(QString::number(r.value(8, col).number, 'g', 17)));
    QCOMPARE(r.value(10, 1), text("Ель: средний диаметр 20.9 см по замерам"));
    QCOMPARE(r.value(11, 1), text("Сосна: средний диаметр 21.6 см по ступеням"));
    QCOMPARE(r.value(12, 1),
             text("Партия: средний диаметр 21.5 см по замерам (2 шт.) и ступеням (10 шт.)"));
    QCOMPARE(r.look(3, 2).backColor, Green);
    QVERIFY(r.look(7, 4).bold);
    QCOMPARE(r.look(6, 4).bottom, Thin);

    const QList<ReportReader::Chart> charts = r.charts();
    QCOMPARE(charts.size(), 1);
    QCOMPARE(charts[0].title, QStringLiteral("Количество брёвен по ступеням толщины, шт."));
    QCOMPARE(charts[0].series, (QStringList{"Ель", "Сосна"}));
    QCOMPARE(charts[0].categories, (QStringList{"16", "20", "24"}));
    // The values are indexed by class first and species second: `values[1]` is class 20 with 2 and
    // 4 pieces, `values[2][1]` is class 24 of Сосна. The "Всего" row and column of the sheet are
    // not drawn.
    QCOMPARE(charts[0].values.size(), 3);
    QCOMPARE(charts[0].values[1], (QList<double>{2, 4}));
    QCOMPARE(charts[0].values[2][1], 5.0);
}

void TestReport::rowsWithoutAVolumeUnderTheTotal()
{
    ReportReader &r =
        exportGrid(ReportGrid({{"Сосна", "4.0", "24", "     5", "0.21", "      1.0500"},
                               {"Сосна", "4.0", "90", "     3", "нет", "нет"},
                               {"Ель", "6.5", "90", "   150", "нет", "нет"}}));
    // The row of the grand total depends on how many lines the groups above take, so it is
    // searched from the first item on. Without a match the loop stops at the last used row, and
    // the comparison after it fails.
    int total = 14;
    while (total < r.lastUsedRow() && r.value(total, 1) != text("Всего лесопродукции "))
        ++total;
    QCOMPARE(r.value(total, 1), text("Всего лесопродукции "));
    QCOMPARE(r.value(total, 2), text("1.05 куб.м."));
    // 5 + 3 + 150 = 158 pieces in all, of which 3 + 150 = 153 have no volume. The cubic metres
    // come from the first row alone.
    QCOMPARE(r.value(total, 4), num(158)); // every piece of the lot, those without a volume too
    QCOMPARE(r.value(total + 1, 1), text("без объёма: 2 строки, 153 шт."));
    // The rows themselves, as they were entered.
    const QList<QList<CellValue>> listed{{text("Сосна"), text("4.0"), text("90"), text("3")},
                                         {text("Ель"), text("6.5"), text("90"), text("150")}};
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(r.value(total + 2 + k, 1 + c), listed[k][c]);
    // In `oneItem` the signatures begin two rows under the total. The note and the two listed rows
    // push them down by three, so nothing is written over them.
    QCOMPARE(r.value(total + 5, 1), text("Сдал:"));
}

namespace {

// Long enough not to fit on one line of the page; `headOfTheReport` relies on that when it
// measures the row's height.
const QString LongBasis = QStringLiteral(
    "Материал: Хлысты; основание таблиц объёмов: образцы, рассчитанные по опубликованной модели "
    "объёма ствола, — не стандарт и не официальные таблицы");

ReportSettings headedSettings()
{
    ReportSettings settings;
    settings.basisLine = LongBasis;
    // The values go by position, and `headOfTheReport` lists the cell each one lands in. The ninth
    // is left empty on purpose, the seventh looks like a formula, and the last is an ISO date that
    // the report writes out in words.
    settings.details.values = {
        "ООО «Северный лес»", "Вельское", "Пуйское",   "12", "7а", "3", "=1+1",
        "ИП Смирнов",         QString(),  "2026-03-01"};
    return settings;
}

// Blanks and line breaks as one blank: the PDF's text breaks lines where the page does.
QString oneLine(const QString &text)
{
    // Trims both ends and turns every run of white space into a single blank. Expected and shown
    // text both pass through it before they are compared.
    return text.simplified();
}

} // namespace

void TestReport::headOfTheReport()
{
    ReportReader &r = exportGrid(ReportGrid({{"Сосна", "4.0", "24", "     5", "0.21", "1.05"}}),
                                 false, true, QString(), headedSettings());
    QCOMPARE(r.value(2, 1), text(LongBasis.toUtf8()));
    // Each detail after its label, wherever the template puts it; a text that looks like a
    // formula stays a text.
    const std::pair<std::pair<int, int>, const char *> cells[] = {{{4, 2}, "ООО «Северный лес»"},
                                                                  {{5, 2}, "Вельское"},
                                                                  {{5, 5}, "Пуйское"},
                                                                  {{6, 2}, "12"},
                                                                  {{6, 4}, "7а"},
                                                                  {{6, 6}, "3"},
                                                                  {{7, 2}, "=1+1"},
                                                                  {{8, 2}, "ИП Смирнов"},
                                                                  {{10, 2}, "«1» марта 2026 г."}};
    // The table gives row and column, both counted from 1.
    for (const auto &[at, expected] : cells)
        QCOMPARE(r.value(at.first, at.second), text(expected));
    QCOMPARE(r.value(9, 2), CellValue::empty()); // no place given: the template's blank stays
    // The long basis wraps: its row grows beyond one line.
    QVERIFY2(r.rowHeight(2) > 1.5 * r.rowHeight(4), qPrintable(QString::number(r.rowHeight(2))));
}

// Uses `RunExport`, which reports success and failure as an outcome instead of through boxes and
// exceptions. The rows cover the cases a file must show: 1.05 + 0.42 = 1.47 cubic metres, 5 + 3 +
// 2 = 10 pieces, 3 of them without a volume.
ExportOutcome TestReport::exportIntoFile(const QString &path, const QString &templatePath)
{
    ReportSettings settings = headedSettings();
    // The five pieces of Сосна are measured at 23.40 cm and the five of Ель are not, so the lot's
    // mean draws on both sources.
    settings.logs = {LogOf("Сосна", "4.0", "24", 2340, 5)};
    // With an output path the report is stored in that file and no workbook stays open, so there
    // is nothing for `cleanup` to close.
    settings.outputPath = path;
    return RunExport(
        ReportGrid({{"Сосна", "4.0", "24", "     5", "0.21", "      1.0500"},
                    {"Ель", "6.5", "90", "     3", "нет", "нет"},
                    {"Ель", "4.0", "24", "     2", "0.21", "      0.4200"}}),
        [&] { return BufferedApplication(StartOffice(office_)); },
        templatePath.isEmpty() ? template_ : templatePath, {}, settings);
}

void TestReport::reportIntoAFile_data()
{
    // The file type is taken from the ending of the name, whatever its case, as the upper-case
    // XLSX row shows.
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF") << "отчёт.pdf";
    QTest::newRow("ODS") << "отчёт.ods";
    QTest::newRow("XLSX") << "Отчёт.XLSX";
    // A name as long as the file system takes: the temporary file beside it gets a short one.
    QTest::newRow("the longest name") << QString(121, u'о') + ".pdf";
}

void TestReport::reportIntoAFile()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    // The longest name is 121 letters of two bytes each in UTF-8 and ".pdf", 246 bytes in all,
    // close to the 255 that common Linux file systems allow. A longer ending for a temporary file
    // could go past that limit.
    const QString path = folder.filePath(name);
    // A connection of the test's own to the same office, opened before the export so that the
    // documents can be counted before and after it.
    const std::unique_ptr<SpreadsheetApplication> office = StartOffice(office_);
    const int documents = static_cast<int>(ReportReader::documentTitles(*office).size());
    const ExportOutcome outcome = exportIntoFile(path);
    QVERIFY2(outcome.kind == ExportOutcome::Done, qPrintable(outcome.text));
    // Only the file: no temporary beside it, no workbook left in the office.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QCOMPARE(ReportReader::documentTitles(*office).size(), documents);

    // Each entry is one row with its cells joined by single blanks, empty cells left out: class 90
    // has no pieces of Сосна and so reads "90 3 3". The means: Ель (3·90 + 2·24) / 5 = 63.6, the
    // lot (5·23.4 + 318) / 10 = 43.5.
    const QStringList expected{
        LongBasis, "Организация: ООО «Северный лес»", "Дата обмера: «1» марта 2026 г.",
        "Сосна 4 24 5 0.21 1.05", "Итого длина 6.5", "ВСЕГО ЕЛЬ", "ВСЕГО СОСНА",
        "Всего лесопродукции 1.47 куб.м. 10", "без объёма: 1 строка, 3 шт.", "Ель 6.5 90 3",
        // The tally sheet.
        "ПЕРЕСЧЁТ ПО СТУПЕНЯМ ТОЛЩИНЫ, ШТ.", "Диаметр, см Сосна Ель Всего", "24 5 2 7", "90 3 3",
        "Всего 5 5 10", "Средний диаметр, см 23.4 63.6 43.5",
        "Сосна: средний диаметр 23.4 см по замерам", "Ель: средний диаметр 63.6 см по ступеням",
        "Партия: средний диаметр 43.5 см по замерам (5 шт.) и ступеням "
        "(5 шт.)"};
    QString shown;
    if (name.endsWith(QStringLiteral(".pdf"))) {
        QProcess pdftotext;
        // `-layout` keeps the cells of a table row on one line in their order, and "-" sends the
        // text to standard output. Without the tool installed the wait fails and the message names
        // the package.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
        QVERIFY2(pdftotext.waitForFinished(30000) && pdftotext.exitCode() == 0,
                 "pdftotext (poppler-utils) reads the PDF");
        shown = oneLine(QString::fromUtf8(pdftotext.readAllStandardOutput()));
    } else {
        // The workbook as the office reads the file back: its cells, row by row.
        ReportReader written(*office, path);
        QStringList lines;
        QCOMPARE(written.sheetNames(), (QStringList{"Отчет", "Пересчёт"}));
        // Both sheets go into one text, just as the PDF holds both, so the same expected lines
        // serve every file type.
        for (int sheet : {1, 2}) {
            written.useSheet(sheet);
            for (int row = 1; row <= written.lastUsedRow(); ++row) {
                QStringList cells;
                // The report's table is six columns wide. Empty cells are dropped because the PDF
                // text shows nothing for them either.
                for (int col = 1; col <= 6; ++col)
                    if (const QString cell = CellText(written.value(row, col)); !cell.isEmpty())
                        cells.append(cell);
                lines.append(cells.join(u' '));
            }
        }
        // The chart is the office's own, kept in the file.
        const QList<ReportReader::Chart> charts = written.charts();
        QCOMPARE(charts.size(), 1);
        QCOMPARE(charts[0].title, QStringLiteral("Количество брёвен по ступеням толщины, шт."));
        QCOMPARE(charts[0].series, (QStringList{"Сосна", "Ель"}));
        // The file was opened as one more document in the shared office and is closed again as
        // soon as it has been read.
        written.close();
        shown = oneLine(lines.join(u' '));
    }
    // The office prints numbers as its locale writes them: "0,21" in a Russian session, as the
    // user reads them there.
    for (const QString &line : expected) {
        // A point is replaced where digits stand on both sides: "1.47 куб.м." becomes "1,47
        // куб.м.", with the points of the unit left alone. A line must match wholly in one of the
        // two forms.
        const QString withCommas = QString(line).replace(
            QRegularExpression(QStringLiteral("(\\d)\\.(\\d)")), QStringLiteral("\\1,\\2"));
        QVERIFY2(shown.contains(oneLine(line)) || shown.contains(oneLine(withCommas)),
                 qPrintable(line + QStringLiteral(" — in: ") + shown));
    }
    // The means are printed as the notes under them write them, in every locale: one decimal,
    // a point.
    if (name.endsWith(QStringLiteral(".pdf")))
        QVERIFY2(shown.contains(QStringLiteral("Средний диаметр, см 23.4 63.6 43.5 ")),
                 qPrintable(shown));
    // The chart's title and legend are drawn into the PDF as text.
    if (name.endsWith(QStringLiteral(".pdf")))
        QVERIFY2(shown.contains(QStringLiteral("Количество брёвен по ступеням толщины, шт.")),
                 qPrintable(shown));
}

void TestReport::reportFileWholeOrNotAtAll_data()
{
    // Each row names a file, says whether the template is replaced by a plain text file, and gives
    // a fragment the error text must contain.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("notAWorkbook");
    QTest::addColumn<QString>("error");
    QTest::newRow("a template that is not a workbook")
        << "отчёт.pdf" << true << "это не книга Excel";
    QTest::newRow("a folder where the file should be") << "папка.pdf" << false << "папка.pdf";
    QTest::newRow("a type the office is not asked for")
        << "отчёт.docx" << false << "PDF, ODS или XLSX";
}

void TestReport::reportFileWholeOrNotAtAll()
{
    QFETCH(QString, name);
    QFETCH(bool, notAWorkbook);
    QFETCH(QString, error);
    QTemporaryDir folder;
    // Made in every row, though just one row exports to this name. It is there before the first
    // listing, so it does not disturb the comparison.
    QDir(folder.path()).mkdir(QStringLiteral("папка.pdf"));
    QString templatePath;
    // Otherwise the path stays empty and `exportIntoFile` takes the shipped template. The file
    // object closes at the end of the block, which brings its content to disk before the office
    // reads it.
    if (notAWorkbook) {
        templatePath = folder.filePath(QStringLiteral("шаблон.xls"));
        QFile file(templatePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a workbook\n");
    }
    // Hidden entries are included, so a temporary file with a leading dot would be noticed as
    // well.
    const QStringList before =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const std::unique_ptr<SpreadsheetApplication> office = StartOffice(office_);
    const int documents = static_cast<int>(ReportReader::documentTitles(*office).size());
    const ExportOutcome outcome = exportIntoFile(folder.filePath(name), templatePath);
    QCOMPARE(outcome.kind, ExportOutcome::Failed);
    QVERIFY2(outcome.text.contains(error), qPrintable(outcome.text));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    // A failure after the template was opened must close that document too, or failed exports
    // would pile up in the office.
    QCOMPARE(ReportReader::documentTitles(*office).size(), documents);
}

void TestReport::reportWrittenThroughALink()
{
    // As a lot's save: the link stays a link, and the file it leads to gets the report.
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("настоящий.pdf"));
    const QString link = folder.filePath(QStringLiteral("ссылка.pdf"));
    // The target does not exist yet, so the link leads nowhere at first and the export has to
    // create the file behind it.
    QVERIFY(QFile::link(target, link));
    const ExportOutcome outcome = exportIntoFile(link);
    QVERIFY2(outcome.kind == ExportOutcome::Done, qPrintable(outcome.text));
    // A finished file simply renamed over the path would replace the link with a plain file and
    // leave the target missing.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(target).size() > 0);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"настоящий.pdf", "ссылка.pdf"}));
}

void TestReport::groupsOfSpeciesAndLengths()
{
    // Unsorted, with a species whose last length is the next species' first, and a row
    // without a volume.
    ReportReader &r = exportGrid(ReportGrid({
        {"Сосна", "6.0", "24", "     2", "0.3", "      0.6000"},
        {"Ель", "4.0", "20", "     3", "0.1", "      0.3000"},
        {"Сосна", "4.0", "26", "     1", "0.26", "      0.2600"},
        {"Ель", "6.0", "20", "     5", "0.05", "      0.2500"},
        {"Сосна", "4.0", "24", "     4", "нет", "нет"},
        {"Ель", "4.0", "22", "     3", "0.15", "      0.4500"},
    }));
    // Sorted by species, length and diameter. A row without a volume still counts its pieces:
    // Сосна of length 4 has 4 + 1 = 5 pieces but 0.26 of volume. Twelve lines fill rows 14 to 25,
    // so the species totals stand in 19 and 25 and the grand total, 1 + 0.86 = 1.86, in 27.
    const QList<QList<CellValue>> expected{
        {text("Ель"), num(4), num(20), num(3), num(0.1), num(0.3)},
        {text("Ель"), num(4), num(22), num(3), num(0.15), num(0.45)},
        {text("Итого"), text("длина 4"), text("x"), num(6), text("x"), num(0.75)},
        {text("Ель"), num(6), num(20), num(5), num(0.05), num(0.25)},
        {text("Итого"), text("длина 6"), text("x"), num(5), text("x"), num(0.25)},
        {text("ВСЕГО ЕЛЬ"), text("x"), text("x"), num(11), text("x"), num(1)},
        {text("Сосна"), num(4), num(24), num(4), text("нет"), text("нет")},
        {text("Сосна"), num(4), num(26), num(1), num(0.26), num(0.26)},
        {text("Итого"), text("длина 4"), text("x"), num(5), text("x"), num(0.26)},
        {text("Сосна"), num(6), num(24), num(2), num(0.3), num(0.6)},
        {text("Итого"), text("длина 6"), text("x"), num(2), text("x"), num(0.6)},
        {text("ВСЕГО СОСНА"), text("x"), text("x"), num(7), text("x"), num(0.86)},
    };
    for (int i = 0; i < expected.size(); ++i)
        for (int c = 1; c <= 6; ++c) {
            const CellValue got = r.value(14 + i, c);
            // Sums such as 0.3 + 0.45 may differ from the literal in the last bits, so numbers are
            // compared with a relative tolerance. That kind of comparison does not work against 0,
            // which does not occur among the expected numbers.
            if (got.kind == CellValue::Number && expected[i][c - 1].kind == CellValue::Number)
                QVERIFY2(qFuzzyCompare(got.number, expected[i][c - 1].number),
                         qPrintable(QStringLiteral("row %1 col %2").arg(14 + i).arg(c)));
            else
                QCOMPARE(got, expected[i][c - 1]);
        }
    QCOMPARE(r.value(26, 1), CellValue::empty());
    QCOMPARE(r.value(27, 2), text("1.86 куб.м."));
    QCOMPARE(r.rowHeight(19), 18.0);
    QCOMPARE(r.rowHeight(25), 18.0);
}

void TestReport::pageHeadingsEverySixtyRows()
{
    // 128 items of one species and length: with their two lines, 130 lines below the headings.
    QList<QStringList> items;
    // The items fill rows 14 to 60 (47), 62 to 120 (59) and 122 to 143 (22), together 128, with
    // headings in 61 and 121. That puts the subtotal in 144, the species total in 145 and the
    // grand total in 147.
    for (int k = 0; k < 128; ++k)
        items.append(
            {"Берёза", "5.0", QString::number(10 + k % 30), "     1", "0.1", "      0.1000"});
    ReportReader &r = exportGrid(ReportGrid(items));
    for (int row : {61, 121}) {
        for (int c = 1; c <= 6; ++c)
            QCOMPARE(r.value(row, c), CellValue::ofText(ReportHeadings[c - 1]));
        const CellLook look = r.look(row, 2);
        QCOMPARE(look.backColor, Green);
        QVERIFY(look.centredHorizontally && look.centredVertically);
        QCOMPARE(look.left, Thin);
        QCOMPARE(look.bottom, Thin);
    }
    // The items go on directly above and below the repeated headings, so the inserted row has
    // taken the place of none of them.
    QCOMPARE(r.value(60, 1), text("Берёза"));
    QCOMPARE(r.value(62, 1), text("Берёза"));
    QCOMPARE(r.value(144, 1), text("Итого"));
    QCOMPARE(r.value(145, 1), text("ВСЕГО БЕРЁЗА"));
    QCOMPARE(r.value(146, 1), CellValue::empty());
    QCOMPARE(r.value(147, 2), text("12.8 куб.м."));
    QCOMPARE(r.value(149, 1), text("Сдал:"));
}

void TestReport::printedPagesBeginWithTheHeadings()
{
    // 150 items of five species and lengths, with their subtotals and the taller species totals:
    // on paper every page after the first begins with the headings, and none stands inside one.
    QList<QStringList> items;
    const QStringList species{"Берёза", "Ель", "Осина", "Пихта", "Сосна"};
    // `k / 30` picks the species, `k / 10 % 3` the length 4, 5 or 6, and `k % 10 * 2` the diameter
    // from 10 to 28. That makes 15 groups of ten items, hence 15 subtotals and 5 species totals,
    // 170 lines in the table.
    for (int k = 0; k < 150; ++k)
        items.append({species[k / 30], QStringLiteral("%1.0").arg(4 + k / 10 % 3),
                      QString::number(10 + k % 10 * 2), "     1", "0.1", "      0.1000"});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("страницы.pdf"));
    ReportSettings settings = headedSettings();
    settings.outputPath = path;
    const ExportOutcome outcome = RunExport(
        ReportGrid(items), [&] { return BufferedApplication(StartOffice(office_)); }, template_, {},
        settings);
    QVERIFY2(outcome.kind == ExportOutcome::Done, qPrintable(outcome.text));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
    QVERIFY(pdftotext.waitForFinished(30000) && pdftotext.exitCode() == 0);
    // `pdftotext` puts a form feed after each page, so the split leaves an empty piece at the end.
    // It must go before the pages are counted.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    while (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    // The last page is the tally sheet's, numbered on with the report's.
    QVERIFY(!pages.isEmpty() && pages.back().contains(QStringLiteral("ПЕРЕСЧЁТ ПО СТУПЕНЯМ")));
    // Counted with the tally sheet still in the list, because the page numbers in the print run
    // over both sheets.
    const qsizetype allPages = pages.size();
    QVERIFY2(pages.back().contains(QStringLiteral("Страница %1 из %1").arg(allPages)),
             qPrintable(pages.back()));
    pages.removeLast();
    // With fewer pages the checks on the later ones would prove little.
    QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));
    const auto headings = [](const QString &line) {
        return line.simplified().startsWith(QStringLiteral("Порода Длина, м."));
    };
    // The first page opens with the title block, so it is just required to hold one heading row.
    // The later pages must begin with theirs.
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QStringList lines = pages[p].split(u'\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
        const qsizetype found = std::count_if(lines.cbegin(), lines.cend(), headings);
        QVERIFY2(found == 1,
                 qPrintable(QStringLiteral("page %1: %2 heading rows").arg(p + 1).arg(found)));
        if (p > 0)
            QVERIFY2(headings(lines.front()),
                     qPrintable(
                         QStringLiteral("page %1 begins with: %2").arg(p + 1).arg(lines.front())));
        QVERIFY2(pages[p].contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(allPages)),
                 qPrintable(pages[p]));
    }
    // The grand total and the signatures must make it onto the last page of the report, not be cut
    // off or pushed onto one of their own without headings.
    QVERIFY(pages.back().contains(QStringLiteral("Всего лесопродукции")));
    QVERIFY(pages.back().contains(QStringLiteral("Принял:")));

    // The workbooks keep the breaks before the headings, and only those, and the printed size.
    const std::unique_ptr<SpreadsheetApplication> office = StartOffice(office_);
    // The print scale found in each of the two workbook formats, compared with each other at the
    // end.
    QList<int> scales;
    for (const char *type : {"ods", "xlsx"}) {
        settings.outputPath = folder.filePath(QStringLiteral("страницы.") + type);
        const ExportOutcome written = RunExport(
            ReportGrid(items), [&] { return BufferedApplication(StartOffice(office_)); }, template_,
            {}, settings);
        QVERIFY2(written.kind == ExportOutcome::Done, qPrintable(written.text));
        ReportReader book(*office, settings.outputPath);
        int breaks = 0;
        // The headings in row 13 belong to the first page and need no break. Below them a break
        // must stand before every heading row and before no other, which gives one fewer than the
        // report has pages.
        for (int row = 14; row <= book.lastUsedRow(); ++row) { // under the first headings
            const bool heading = book.value(row, 1) == CellValue::ofText(ReportHeadings[0]);
            QCOMPARE(book.pageBreakBefore(row), heading);
            breaks += heading;
        }
        QCOMPARE(breaks, pages.size() - 1);
        scales.append(book.pageScale());
        book.close();
    }
    // Below 100 means that the sheet is shrunk for printing. Equal values show that both formats
    // carry the same setting.
    QVERIFY2(scales[0] >= 25 && scales[0] < 100 && scales[1] == scales[0],
             qPrintable(QStringLiteral("%1 %2").arg(scales[0]).arg(scales[1])));
}

void TestReport::gridTextsAreDataNeverFormulas_data()
{
    // Both ways of writing cells are tested, since a cell set by itself and a cell set within a
    // block go to the office by different calls.
    QTest::addColumn<bool>("fast");
    QTest::newRow("one call per operation") << false;
    QTest::newRow("in blocks, as the program exports") << true;
}

void TestReport::gridTextsAreDataNeverFormulas()
{
    QFETCH(bool, fast);
    ReportReader &r = exportGrid(ReportGrid({
                                     {"=1+2", "=A1", "@SUM(1)", "  7 ", "0,12", "+.5"},
                                 }),
                                 false, fast);
    // The leading "=" and "@" must reach the cell as characters: evaluated, "=1+2" would read back
    // as 3. "0,12" stays text because of its comma, while "+.5" is a plain decimal and becomes
    // 0.5, the volume that the grand total shows.
    QCOMPARE(r.value(14, 1), text("=1+2"));
    QCOMPARE(r.value(14, 2), text("=A1"));
    QCOMPARE(r.value(14, 3), text("@SUM(1)"));
    QCOMPARE(r.value(14, 4), num(7));
    QCOMPARE(r.value(14, 5), text("0,12"));
    QCOMPARE(r.value(14, 6), num(0.5));
    QCOMPARE(r.value(16, 1), text("ВСЕГО =1+2"));
    QCOMPARE(r.value(18, 2), text("0.5 куб.м."));
}

void TestReport::plainDecimalsBecomeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CellValue>("cell");
    // The rule these rows draw: an optional sign, digits with at most one point, at least one
    // digit, and blanks allowed around it. A tab does not count as a blank, and digits beyond
    // ASCII, such as U+0664, leave the text a text.
    QTest::newRow("blanks around") << "  7 " << num(7);
    QTest::newRow("sign, no leading digit") << "+.5" << num(0.5);
    QTest::newRow("point at the end") << "5." << num(5);
    QTest::newRow("negative") << "-3.25" << num(-3.25);
    QTest::newRow("volume as the grid shows it") << "      1.0500" << num(1.05);
    QTest::newRow("point alone") << "." << text(".");
    QTest::newRow("sign alone") << "-" << text("-");
    QTest::newRow("exponent") << "1e3" << text("1e3");
    QTest::newRow("comma") << "0,12" << text("0,12");
    QTest::newRow("two points") << "5.5.5" << text("5.5.5");
    QTest::newRow("blank inside") << "1 234" << text("1 234");
    QTest::newRow("tab") << "\t5" << text("\t5");
    QTest::newRow("blanks only") << "   " << text("   ");
    QTest::newRow("other digits") << QStringLiteral("\u0664")
                                  << CellValue::ofText(QStringLiteral("\u0664"));
}

// A plain decimal is written as its number, everything else as the text it is.
void TestReport::plainDecimalsBecomeNumbers()
{
    QFETCH(QString, text);
    QFETCH(CellValue, cell);
    // Checks the conversion by itself, without a workbook; the test of the formulas above shows
    // the same rule at work in real cells.
    QCOMPARE(DataValue(text), cell);
}

void TestReport::templateThatIsNotAWorkbook()
{
    // Text that the office would offer to import, in a dialog no one sees: it fails at once.
    const QString path = dir_.filePath(QStringLiteral("text/шаблон.xls"));
    QDir().mkpath(QFileInfo(path).path());
    QFile text(path);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Порода;Длина\n1;2\n");
    // Closed before the export so that the text is on disk when the office opens the file.
    text.close();
    for (bool fast : {false, true}) {
        try {
            // The book is not opened, so `exportGrid` keeps nothing in `report_` and the second
            // round needs no cleaning up.
            exportGrid(ReportGrid({{"Сосна", "4.0", "24", "     1", "0.21", "0.21"}}), false, fast,
                       path);
            QFAIL("a text file is no template");
        } catch (const Error &e) {
            QVERIFY2(e.text().startsWith("Не удаётся открыть книгу \"" + path + "\""),
                     qPrintable(e.text()));
        }
    }
}

void TestReport::protectedTemplateSheet()
{
    // Makes a copy of the template in which the sheet's XML element carries the protection
    // attribute; the shipped template itself is not changed.
    const QStringList templates =
        MakeTemplates(QStringLiteral(DERBAL_TEMPLATE_DIR),
                      {{{"<table:table table:name=\"Ведомость\" ",
                         "<table:table table:name=\"Ведомость\" table:protected=\"true\" "}}},
                      dir_.path());
    // The element's text has to be found in exactly one template. After a change to the template's
    // sheet name this check fails here, ahead of the use of `templates[0]`.
    QCOMPARE(templates.size(), 1);
    for (bool fast : {false, true}) {
        try {
            exportGrid(ReportGrid({{"Сосна", "4.0", "24", "     1", "0.21", "0.21"}}), false, fast,
                       templates[0]);
            QFAIL("a protected sheet cannot take the report");
        } catch (const Error &e) {
            // Words first, then what the office said.
            QVERIFY2(e.text().startsWith(QStringLiteral("Лист отчёта защищён от изменений: "
                                                        "снимите защиту листа в шаблоне. "
                                                        "Сообщение LibreOffice: at ")),
                     qPrintable(e.text()));
        }
        // The book had been opened before the write failed, so `exportGrid` kept it. The next
        // round would replace `report_` without closing that document.
        cleanup();
    }
}

void TestReport::templateStaysUnchanged()
{
    // Taken before the export, to compare the template's content afterwards byte for byte.
    const QByteArray before = fileHash(template_);
    ReportReader &r = exportGrid(ReportGrid({{"Сосна", "4.0", "24", "     1", "0.21", "0.21"}}));
    QVERIFY(r.modifiedAndUntitled()); // a new document: "Save" cannot overwrite the template
    // The suffix marks a report still being built. A finished one must have lost it, which
    // `cancelledReportIsTitledUnfinished` shows from the other side.
    QVERIFY2(!r.title().endsWith(UnfinishedReportSuffix()), qPrintable(r.title()));
    QCOMPARE(fileHash(template_), before);
}

void TestReport::noOffice()
{
    RecordingBoxes &boxes = boxes_;
    boxes.clear();
    // No soffice on the way: the office cannot be started.
    OfficeOptions elsewhere = office_;
    // Under the usual pipe name the office already running would answer and nothing would have to
    // be started. The new name forces a start, which then fails for want of the program.
    elsewhere.pipeName += QStringLiteral("-none");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    ExportReport(
        ReportGrid({{"Сосна"}}), [&] { return StartOffice(elsewhere); }, template_, boxes);
    // Put back before the comparison, because a failing `QCOMPARE` returns at once and the later
    // tests would be left without a usable search path.
    qputenv("PATH", path);
    QCOMPARE(boxes.texts(),
             QStringList{"Ошибка экспорта:Ошибка при вызове Excel\nLibreOffice не установлен"});
}

void TestReport::missingTemplate()
{
    RecordingBoxes &boxes = boxes_;
    boxes.clear();
    // Set by any call on the application, so it stays false just when the missing template is
    // noticed before the application is asked for anything.
    bool opened = false;
    class Watching : public SpreadsheetApplication {
      public:
        explicit Watching(bool &opened) : opened_(opened) {}
        void setVisible(bool) override { opened_ = true; }
        void setScreenUpdating(bool) override { opened_ = true; }
        std::shared_ptr<Workbook> openWorkbook(const QString &) override
        {
            opened_ = true;
            return {};
        }

      private:
        bool &opened_;
    };
    // `templateThatIsNotAWorkbook` writes a file of this name too, but in the subfolder `text`, so
    // this path does not meet it.
    const QString missing = dir_.filePath(QStringLiteral("шаблон.xls"));
    ExportReport(
        ReportGrid({{"Сосна"}}), [&] { return std::make_unique<Watching>(opened); }, missing,
        boxes);
    QCOMPARE(boxes.texts(), QStringList{"warning:Не обнаружено шаблона Excel\n\rПуть: " + missing});
    QVERIFY(!opened);
}

void TestReport::errorSwitchesScreenUpdatingBackOn()
{
    try {
        // The rows are written before the sort throws, and screen updating is off at that moment:
        // the state the export has to tidy up on its way out.
        exportGrid(ReportGrid({{"Сосна", "4.0", "24", "     1", "0.21", "0.21"}}), true);
        QFAIL("the failing sort must end the export");
    } catch (const Error &e) {
        QCOMPARE(e.text(), QStringLiteral("сбой сортировки"));
    }
    // Set by the handler in `exportGrid` although the call ended in an exception.
    QVERIFY(report_);
    QVERIFY(!report_->screenUpdatingOff());
    QCOMPARE(report_->value(14, 1), text("Сосна")); // what was done before the error stays
}

void TestReport::officeThatNeverAnswers()
{
    RecordingBoxes &boxes = boxes_;
    boxes.clear();
    MuteOffice mute;
    QVERIFY(mute.listening());
    // A copy that differs in the pipe name alone, so the export connects to the mute office
    // instead of the real one.
    OfficeOptions hanging = office_;
    hanging.pipeName = mute.pipeName();
    // The last argument is the longest wait in milliseconds; 1000 becomes the "1 с" of the message
    // below.
    ExportJob job(
        MemoryGrid(ReportHeadings, {{"Сосна", "4.0", "24", "     1", "0.21", "0.21"}}),
        [&] { return BufferedApplication(StartOffice(hanging)); }, template_, 1000);
    QVERIFY(job.start());
    // The job keeps its own bound: the connection is ended, the call returns.
    QElapsedTimer waited;
    waited.start();
    // Sleeps without running an event loop, so the job has to get along without its caller. The 60
    // seconds merely keep a broken bound from hanging the test run.
    while (!job.finished() && waited.elapsed() < 60000)
        QThread::msleep(20);
    QVERIFY(job.finished());
    QCOMPARE(job.outcome().kind, ExportOutcome::OfficeStopped);
    // The outcome is turned into a box here, in the caller's thread, after the job has ended.
    ShowExportOutcome(job.outcome(), boxes);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, QStringLiteral("Ошибка экспорта"));
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("Ошибка при вызове Excel\nLibreOffice "
                                                           "не отвечает дольше 1 с")),
             qPrintable(boxes.boxes[0].text));
}

void TestReport::cancelAtAnyMomentOfTheStart()
{
    // A job stopped at any moment of its start, also before it has reached the office, ends:
    // against an office that takes the pipe and never answers, nothing else would end it.
    MuteOffice mute;
    QVERIFY(mute.listening());
    OfficeOptions hanging = office_;
    hanging.pipeName = mute.pipeName();
    // In microseconds, from a stop right after the start to one 50 ms later, so that the stop
    // falls into different steps of starting and connecting.
    for (int delayUs : {0, 100, 1000, 3000, 5000, 10000, 50000}) {
        // Held by pointer so that its end can be brought about, and timed, at a chosen point.
        auto job = std::make_unique<ExportJob>(
            MemoryGrid(ReportHeadings, {{"Сосна"}}),
            [&] { return BufferedApplication(StartOffice(hanging)); }, template_);
        QVERIFY(job->start());
        QThread::usleep(delayUs);
        QElapsedTimer ending;
        ending.start();
        // The destructor has to cancel the running job and wait for it. A wait for the office's
        // answer that it could not break would last until the test run itself is ended.
        job.reset();
        QVERIFY2(ending.elapsed() < 5000, qPrintable(QString::number(delayUs)));
    }

    // One export at a time: a second job does not start while the first runs.
    ExportJob first(
        MemoryGrid(ReportHeadings, {{"Сосна"}}),
        [&] { return BufferedApplication(StartOffice(hanging)); }, template_);
    ExportJob second(
        MemoryGrid(ReportHeadings, {{"Сосна"}}),
        [&] { return BufferedApplication(StartOffice(hanging)); }, template_);
    // Both jobs exist before either starts: what is refused is the second start, not the second
    // object.
    QVERIFY(first.start());
    QVERIFY(!second.start());
    // Cancelled explicitly this time, with the job kept alive, so that its outcome can still be
    // asked for.
    first.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(first.finished(), 10000);
    QCOMPARE(first.outcome().kind, ExportOutcome::Cancelled);
}

void TestReport::exportOffTheCallersThread()
{
    // After an office that hung, the next export connects anew and builds the same report.
    std::shared_ptr<Workbook> opened;
    ExportJob job(
        MemoryGrid(ReportHeadings, {{"Сосна", "4.0", "24", "     5", "0.21", "      1.0500"}}),
        [&]() -> std::unique_ptr<SpreadsheetApplication> {
            // The buffer goes outside and the keeping layer next to the office, as in
            // `exportGrid`, so the workbook read back is the office's own.
            return BufferedApplication(
                std::make_unique<KeepingApplication>(StartOffice(office_), opened));
        },
        template_);
    QVERIFY(job.start());
    QElapsedTimer waited;
    waited.start();
    while (!job.finished() && waited.elapsed() < 120000)
        QThread::msleep(20);
    QVERIFY(job.finished());
    QCOMPARE(job.outcome().kind, ExportOutcome::Done);
    // Written by the job's thread, and read here after the job has reported its end.
    QVERIFY(opened);
    // Handed to `report_` so that `cleanup` closes the workbook.
    report_ = std::make_unique<ReportReader>(opened);
    QCOMPARE(report_->value(14, 1), text("Сосна"));
    QCOMPARE(report_->value(18, 2), text("1.05 куб.м."));
}

void TestReport::templateLoadThatHangs()
{
    // The office stops (as one does behind a box of its own) just when the template is to be
    // loaded: the job's bound ends the load, and the user is told which book could not be opened.
    const pid_t office = OfficePid(office_.profileDirectory);
    // Checked before the number is used: -1 would send the stop signal to every process of the
    // user.
    QVERIFY(office > 0);
    class StoppingOffice : public SpreadsheetApplication {
      public:
        StoppingOffice(std::unique_ptr<SpreadsheetApplication> app, pid_t office)
            : app_(std::move(app)), office_(office)
        {
        }
        void setVisible(bool v) override { app_->setVisible(v); }
        void setScreenUpdating(bool on) override { app_->setScreenUpdating(on); }
        // Connecting has already succeeded by now, so the stop hits the load call itself. A
        // stopped process keeps its pipe open, and the caller sees silence instead of a broken
        // connection.
        std::shared_ptr<Workbook> openWorkbook(const QString &path) override
        {
            ::kill(office_, SIGSTOP);
            return app_->openWorkbook(path);
        }

      private:
        std::unique_ptr<SpreadsheetApplication> app_;
        pid_t office_;
    };
    ExportJob job(
        MemoryGrid(ReportHeadings, {{"Сосна", "4.0", "24", "     1", "0.21", "0.21"}}),
        [&] { return std::make_unique<StoppingOffice>(StartOffice(office_), office); }, template_,
        1000);
    QVERIFY(job.start());
    QElapsedTimer waited;
    waited.start();
    while (!job.finished() && waited.elapsed() < 20000)
        QThread::msleep(20);
    ::kill(office, SIGCONT);
    // Checked after the office has been told to continue. A failing check returns from the test,
    // and a process still stopped would hang every later test that uses the office.
    QVERIFY(job.finished());
    QCOMPARE(job.outcome().kind, ExportOutcome::OfficeStopped);
    QVERIFY2(job.outcome().text.startsWith("Не удаётся открыть книгу \"" + template_ +
                                           "\": LibreOffice не отвечает дольше 1 с"),
             qPrintable(job.outcome().text));

    // The office that goes on afterwards leaves no workbook that could pass for a report.
    const std::unique_ptr<SpreadsheetApplication> again = StartOffice(office_);
    // Given a suffix, `documentTitles` also closes the documents that carry it, so a book the
    // office finished loading late is reported and removed. Earlier tests closed theirs in
    // `cleanup`, hence no other title may turn up here.
    for (const QString &title : ReportReader::documentTitles(*again, UnfinishedReportSuffix()))
        QVERIFY2(title.endsWith(UnfinishedReportSuffix()), qPrintable(title));
}

void TestReport::cancelledReportIsTitledUnfinished()
{
    // Rows written one call each: slow enough to be stopped half-way.
    QList<QStringList> rows;
    // No buffering layer is used, so the office is called over and over for these rows, which
    // leaves time to cancel among them.
    for (int i = 0; i < 3000; ++i)
        rows.append({"Сосна", "4.0", "24", "     1", "0.21", "0.21"});
    ExportJob job(
        MemoryGrid(ReportHeadings, rows), [&] { return StartOffice(office_); }, template_);
    QVERIFY(job.start());
    // Waits until the job says that it is writing rows; a cancel during the connection or the load
    // would test something else.
    QTRY_VERIFY_WITH_TIMEOUT(job.stage().startsWith(QStringLiteral("Запись строк")), 60000);
    QThread::msleep(300);
    job.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(job.finished(), 10000);
    QCOMPARE(job.outcome().kind, ExportOutcome::Cancelled);

    // What the stopped export left in the office says that it is not a finished report.
    const std::unique_ptr<SpreadsheetApplication> again = StartOffice(office_);
    // This call lists the unfinished report and closes it, which is why the second listing,
    // without a suffix, must find none left.
    const QStringList titles = ReportReader::documentTitles(*again, UnfinishedReportSuffix());
    QCOMPARE(titles.filter(UnfinishedReportSuffix()).size(), 1);
    QVERIFY(ReportReader::documentTitles(*again).filter(UnfinishedReportSuffix()).isEmpty());
}

void TestReport::reportWindowClosedDuringTheExport_data()
{
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("rows");
    // Blocks are written much faster than single cells, so that way gets 50000 rows instead of
    // 3000, to keep the export busy until the window is closed.
    QTest::newRow("one call per operation") << false << 3000;
    QTest::newRow("in blocks, as the program exports") << true << 50000;
}

void TestReport::reportWindowClosedDuringTheExport()
{
    // The user closes the report's window while its rows are being written: the export ends
    // with a word, and the next one works.
    QFETCH(bool, fast);
    QFETCH(int, rows);
    QList<QStringList> items;
    // Alternating species and changing diameters, from 8 to 66, give the export real sorting and
    // grouping to do, should it get that far.
    for (int i = 0; i < rows; ++i)
        items.append({i % 2 ? "Сосна" : "Ель", "4.0", QString::number(8 + i % 30 * 2), "     1",
                      "0.21", "      0.2100"});
    const ApplicationFactory office = [&]() -> std::unique_ptr<SpreadsheetApplication> {
        return fast ? BufferedApplication(StartOffice(office_)) : StartOffice(office_);
    };
    ExportJob job(MemoryGrid(ReportHeadings, items), office, template_);
    QVERIFY(job.start());
    QTRY_VERIFY_WITH_TIMEOUT(job.stage().startsWith(QStringLiteral("Запись строк")), 60000);
    // Single calls get a moment to write some rows first. With blocks the window is closed at
    // once, before the writing can run out.
    QThread::msleep(fast ? 0 : 300);
    // A second connection plays the user. The listing with the suffix closes the unfinished report
    // under the running job and must find exactly one.
    const std::unique_ptr<SpreadsheetApplication> user = StartOffice(office_);
    QCOMPARE(ReportReader::documentTitles(*user, UnfinishedReportSuffix())
                 .filter(UnfinishedReportSuffix())
                 .size(),
             1);
    // The job is not cancelled here: it has to notice the lost document itself and end as
    // `Failed`, with words about the window rather than an error of the office.
    QTRY_VERIFY_WITH_TIMEOUT(job.finished(), 60000);
    QCOMPARE(job.outcome().kind, ExportOutcome::Failed);
    QCOMPARE(job.outcome().text, QStringLiteral("Отчёт не закончен: окно отчёта закрыто."));

    // The same office process serves the next export, so the closed window has not harmed it.
    ReportReader &next =
        exportGrid(ReportGrid({{"Сосна", "4.0", "24", "     5", "0.21", "      1.0500"}}));
    QCOMPARE(next.value(14, 1), text("Сосна"));
}

// Runs the tests with a `QCoreApplication`, so no display is needed. The two tests defined after
// it run as well, since the slots are taken from the class declaration.
QTEST_GUILESS_MAIN(TestReport)
void TestReport::lotSavedBackByCalcOpensAgain()
{
    // A lot of the tally as the program saves it, opened in Calc as tab-separated text and saved
    // back so: numbers as numbers ("4" for "4.0", "23" for the measured "23.0", "3" for the
    // count), texts in quotes. It opens as the same lot, its logs with its rows.
    RecordingBoxes boxes;
    WorkTable table(TableFolder(QStringLiteral(DERBAL_SHIPPED_TABLES "/")), boxes);
    table.loadSpecies();
    table.startMaterial(Material::Roundwood);
    qint64 now = 1797405302;
    // The clock moves on by 7 at each reading, so the logs get differing times that are the same
    // in every run.
    table.setClock([&] { return now += 7; });
    const int length = static_cast<int>(table.tallyLengths(0).indexOf(QStringLiteral("4.0")));
    QVERIFY(length >= 0);
    // "23*2" is one log entry standing for two pieces. Together with the 18.6 of the second
    // species there are four entries, the number of logs expected after reading back.
    for (const char *entry : {"24.3", "23*2", "30.15"})
        QVERIFY2(table.tally(0, length, QString::fromUtf8(entry)).taken, entry);
    QVERIFY(table.tally(1, length, QStringLiteral("18.6")).taken);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("партия.tsv"));
    SaveLotFile(saved, table.contents().lot());

    QProcess calc;
    calc.setWorkingDirectory(dir.path());
    // The profile is a new one inside the temporary folder: with a profile already in use,
    // `soffice` would hand the work to the running office. The same filter options serve for
    // reading and writing, so the text comes back tab-separated like the file it was made from.
    calc.start(QStringLiteral("soffice"),
               {QStringLiteral("--headless"),
                QStringLiteral("-env:UserInstallation=") +
                    QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                QStringLiteral("--infilter=Text - txt - csv (StarCalc):9,34,76,1,,1033"),
                QStringLiteral("--convert-to"),
                QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76,1,,1033"),
                QStringLiteral("--outdir"), dir.filePath(QStringLiteral("back")), saved});
    QVERIFY(calc.waitForFinished(120000));
    // Calc names its output after the chosen format, so the tab-separated text ends in ".csv"
    // here.
    const QString back = dir.filePath(QStringLiteral("back/партия.csv"));
    const LotParse read = ReadLotFile(back);
    QVERIFY2(read.ok(), qPrintable(LotErrorText(back, read)));
    // Proves that Calc really rewrote the file; with "4.0" still in place the test would show
    // nothing.
    QCOMPARE(read.lot.rows[0].length.text(), QStringLiteral("4")); // what Calc made of it
    QCOMPARE(read.lot.logs.size(), 4);

    WorkTable other(table.lists().folder(), boxes);
    other.loadSpecies();
    QVERIFY(other.setLot(read.lot).taken());
    // The two lots must be equal although one was read from "4" and the other entered as "4.0":
    // the difference in writing may not survive `setLot`.
    QCOMPARE(other.contents().lot(), table.contents().lot());
    // The first log is the 24.3, a single piece, so its row loses one. This works just when the
    // logs read back are still tied to their rows.
    QVERIFY(other.removeLogs({0}).taken); // the journal acts on the rows
    QCOMPARE(other.contents().rows()[0].count, table.contents().rows()[0].count - 1);
}

void TestReport::officeStartedForAReportEndsWhenIdle()
{
    // An office the program started: with no document left (a report written into a file) it
    // ends with the program; with a document open (the report shown to the user) it stays.
    QTemporaryDir dir;
    // Its own profile and pipe name make `StartOffice` start a new process instead of joining the
    // one the other tests share.
    OfficeOptions own = PrivateOffice(dir.filePath(QStringLiteral("profile")));
    own.pipeName += QStringLiteral("-own");
    qint64 pid = 0;
    {
        std::unique_ptr<SpreadsheetApplication> app = StartOffice(own, &pid);
        // The number is filled in because this call started the office itself; it is needed later
        // to end that very process.
        QVERIFY(pid > 0);
        std::shared_ptr<Workbook> shown = app->openWorkbook(template_);
        QVERIFY(!EndStartedOfficeIfIdle(own, pid));
        // Signal 0 sends nothing and just asks whether the process still exists.
        QCOMPARE(::kill(static_cast<pid_t>(pid), 0), 0);
        // The workbook is closed, and the connection dropped at the end of the block, before the
        // office is asked again whether it is idle.
        shown->close();
    }
    QVERIFY(EndStartedOfficeIfIdle(own, pid));
    QVERIFY(!TerminateHeadlessOffice(own)); // nothing answers on its pipe
}

#include "tst_report.moc"
