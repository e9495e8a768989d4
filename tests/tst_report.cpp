// The report, built in a real headless LibreOffice that the test starts and ends, and read back
// cell by cell.

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include "common/textgrid.h"
#include "recordingboxes.h"
#include "report/office.h"
#include "report/report.h"
#include "report/unosheet.h"

namespace {

const QStringList Headings{"Порода", "Длина, м.", "Диаметр, см.", "Кол-во, ед.",
                           "Объём ед., м.куб.", "Объём всех, м.куб."};

// An item grid from rows of six texts.
MemoryGrid gridOf(const QList<QStringList> &items)
{
    MemoryGrid grid(6, static_cast<int>(items.size()) + 1);
    for (int c = 0; c < 6; ++c)
        grid.setCell(c, 0, Headings[c]);
    for (int r = 0; r < items.size(); ++r)
        for (int c = 0; c < 6; ++c)
            grid.setCell(c, r + 1, items[r].value(c));
    return grid;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void oneItem();

private:
    // Exports the grid and keeps the workbook for inspection.
    ReportInspector &exportGrid(const TextGrid &grid);

    QTemporaryDir dir_;
    OfficeOptions office_;
    QString template_;
    std::unique_ptr<ReportInspector> report_;
};

void TestReport::initTestCase()
{
    office_.pipeName = QStringLiteral("derbal-test-%1").arg(QCoreApplication::applicationPid());
    office_.headless = true;
    office_.profileDirectory = dir_.filePath(QStringLiteral("profile"));
    office_.timeoutMs = 60000;
    template_ = ReportTemplatePath(QStringLiteral(DERBAL_TEMPLATE_DIR));
    QVERIFY(QFile::exists(template_));
    QVERIFY(StartOffice(office_)); // started once, reused by every export
}

void TestReport::cleanupTestCase()
{
    TerminateHeadlessOffice(office_);
}

void TestReport::cleanup()
{
    if (report_)
        report_->close();
    report_.reset();
}

ReportInspector &TestReport::exportGrid(const TextGrid &grid)
{
    std::shared_ptr<Workbook> opened;
    // Keeps the workbook the export opens, to read it back afterwards.
    class Keeping : public SpreadsheetApplication {
    public:
        Keeping(std::unique_ptr<SpreadsheetApplication> app, std::shared_ptr<Workbook> &opened)
            : app_(std::move(app)), opened_(opened)
        {
        }
        void setVisible(bool v) override { app_->setVisible(v); }
        void setScreenUpdating(bool on) override { app_->setScreenUpdating(on); }
        std::shared_ptr<Workbook> openWorkbook(const QString &path) override
        {
            return opened_ = app_->openWorkbook(path);
        }

    private:
        std::unique_ptr<SpreadsheetApplication> app_;
        std::shared_ptr<Workbook> &opened_;
    };
    ExportReport(grid, [&] { return std::make_unique<Keeping>(StartOffice(office_), opened); },
                 template_);
    if (!opened)
        qFatal("the export opened no workbook");
    report_ = std::make_unique<ReportInspector>(opened);
    return *report_;
}

void TestReport::oneItem()
{
    RecordingBoxes boxes;
    const QByteArray before = fileHash(template_);
    ReportInspector &r = exportGrid(gridOf({{"Сосна", "4.0", "24", "     5", "0.21", "      1.0500"}}));
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(r.sheetName(), QStringLiteral("Отчет"));
    QCOMPARE(r.value(13, 1), CellValue::ofText("Порода"));
    QCOMPARE(r.value(14, 1), CellValue::ofText("Сосна"));
    QCOMPARE(r.value(14, 2), CellValue::ofNumber(4));
    QCOMPARE(r.value(14, 6), CellValue::ofNumber(1.05));
    QCOMPARE(r.value(15, 1), CellValue::ofText("Итого"));
    QCOMPARE(r.value(15, 2), CellValue::ofText("длина 4"));
    QCOMPARE(r.value(16, 1), CellValue::ofText("ВСЕГО СОСНА"));
    QCOMPARE(r.value(17, 1), CellValue::empty());
    QCOMPARE(r.value(18, 1), CellValue::ofText("Всего лесопродукции "));
    QCOMPARE(r.value(18, 2), CellValue::ofText("1.05 куб.м."));
    QCOMPARE(fileHash(template_), before);
}

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
