// The fast way of carrying the report gives the same workbook as one call per operation: both
// export the same grids into a real headless LibreOffice, and the sheets are compared cell by
// cell — values and their kinds, bold, size, alignment, fill, the four lines, row heights, the
// sheet's name and the template's rows below.

#include <QTemporaryDir>
#include <QtTest>

#include "common/textgrid.h"
#include "recordingboxes.h"
#include "report/office.h"
#include "report/report.h"
#include "reportfixture.h"
#include "reportreader.h"

namespace {

// A lot of many species and lengths, in no order, some rows without a volume.
QList<QStringList> mixedLot(int count, unsigned seed)
{
    const QStringList species{"Сосна", "Ель", "Берёза", "Осина", "Дуб", "Липа", "ольха"};
    const QStringList lengths{"3.0", "4.0", "4.5", "6.0", "6.5"};
    QList<QStringList> items;
    for (int k = 0; k < count; ++k) {
        seed = seed * 1103515245 + 12345;
        const unsigned x = seed >> 8;
        const QString count = QString::number(1 + x % 20).rightJustified(6);
        const bool none = x % 13 == 0;
        const QString unit = QString::number(0.01 * (1 + x % 97), 'f', 2);
        items.append({species[x % species.size()], lengths[(x / 7) % lengths.size()],
                      QString::number(8 + 2 * ((x / 35) % 20)), count, none ? "нет" : unit,
                      none ? "нет" : QString::number(unit.toDouble() * (1 + x % 20), 'f', 4)});
    }
    return items;
}

} // namespace

class TestFastExport : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameWorkbook_data();
    void sameWorkbook();

  private:
    QTemporaryDir dir_;
    OfficeOptions office_;
    QString template_;
    QString styledTemplate_; // the row above the table bold, framed below, filled
};

void TestFastExport::initTestCase()
{
    office_ = PrivateOffice(dir_.filePath(QStringLiteral("profile")));
    template_ = ReportTemplatePath(QStringLiteral(DERBAL_TEMPLATE_DIR));
    // Inserted rows take the look of the row above them: a template whose row 12 has a look of
    // its own shows whether the block way follows the office there.
    const QStringList styled = MakeTemplates(
        QStringLiteral(DERBAL_TEMPLATE_DIR),
        {{{"<table:table-cell table:style-name=\"label\" office:value-type=\"string\"><text:p>"
           "Результаты обмера:",
           "<table:table-cell table:style-name=\"title\" office:value-type=\"string\"><text:p>"
           "Результаты обмера:"},
          {"<text:p>Результаты обмера:</text:p></table:table-cell>\n"
           "     <table:table-cell table:number-columns-repeated=\"5\"/>",
           "<text:p>Результаты обмера:</text:p></table:table-cell>\n"
           "     <table:table-cell table:style-name=\"field\" "
           "table:number-columns-repeated=\"5\"/>"}}},
        dir_.path());
    QCOMPARE(styled.size(), 1);
    styledTemplate_ = styled[0];
    QVERIFY(StartOffice(office_));
}

void TestFastExport::cleanupTestCase()
{
    TerminateHeadlessOffice(office_);
}

void TestFastExport::sameWorkbook_data()
{
    QTest::addColumn<QList<QStringList>>("items");
    QTest::addColumn<bool>("styled");
    QTest::newRow("one item") << QList<QStringList>{{"Сосна", "4.0", "24", "     5", "0.21",
                                                     "      1.0500"}}
                              << false;
    QTest::newRow("species and lengths with нет")
        << QList<QStringList>{{"Сосна", "6.0", "24", "     2", "0.3", "      0.6000"},
                              {"Ель", "4.0", "20", "     3", "0.1", "      0.3000"},
                              {"Сосна", "4.0", "26", "     1", "нет", "нет"},
                              {"Ель", "6.0", "20", "     5", "0.05", "      0.2500"},
                              {"", "4.0", "22", "     3", "0.15", "      0.4500"}}
        << false;
    QTest::newRow("130 lines, headings at 61 and 121") << mixedLot(110, 7) << false;
    QTest::newRow("400 items") << mixedLot(400, 12345) << false;
    const QList<QStringList> formulaLike{{"=1+2", "=A1", "@SUM(1)", "  7 ", "0,12", "+.5"},
                                         {"=1+2", "4.0", "-B2", "     2", "=0.1", "1e3"},
                                         {"'x", "=A1", "TRUE", "     1", "нет", "нет"}};
    QTest::newRow("formula-like texts") << formulaLike << false;
    // The office's own order: case ignored, Ё and Latin where its collation puts them, numbers
    // before texts, empty cells last, rows equal in species, length and diameter kept in order.
    const QList<QStringList> mixedKeys{{"ольха", "4.0", "20", "     1", "0.1", "0.1000"},
                                       {"Сосна", "4.0", "24", "     5", "0.2", "1.0000"},
                                       {"Ольха", "4.0", "18", "     2", "0.1", "0.2000"},
                                       {"Ёлка", "4.0", "20", "     1", "0.1", "0.1000"},
                                       {"Ель", "6.0", "20", "     1", "0.2", "0.2000"},
                                       {"елка", "4.0", "22", "     1", "0.1", "0.1000"},
                                       {"Pinus", "4.0", "20", "     1", "0.1", "0.1000"},
                                       {"pinus", "3.0", "20", "     1", "0.1", "0.1000"},
                                       {"сосна 10", "4.0", "20", "     1", "0.1", "0.1000"},
                                       {"сосна 2", "4.0", "20", "     1", "0.1", "0.1000"},
                                       {"Сосна", "4.0", "24", "     3", "0.2", "0.6000"},
                                       {"Сосна", "длинный", "24", "     1", "0.2", "0.2000"},
                                       {"Сосна", "4.0", "нет", "     1", "нет", "нет"},
                                       {"Сосна", "", "20", "     1", "0.1", "0.1000"},
                                       {"10", "4.0", "20", "     1", "0.1", "0.1000"},
                                       {"", "4.0", "20", "     1", "0.1", "0.1000"},
                                       {"Сосна", "4.0", "24", "     4", "0.2", "0.8000"},
                                       {"-", "4.0", "20", "     1", "0.1", "0.1000"},
                                       {"Ель", "6.0", "1e3", "     1", "0.2", "0.2000"},
                                       {"ЕЛЬ", "6.0", "18", "     1", "0.2", "0.2000"}};
    QTest::newRow("keys the office orders") << mixedKeys << false;
    QTest::newRow("styled row above the table") << mixedLot(110, 99) << true;
    QTest::newRow("styled row above, formula-like texts") << formulaLike << true;
}

void TestFastExport::sameWorkbook()
{
    QFETCH(QList<QStringList>, items);
    QFETCH(bool, styled);
    RecordingBoxes boxes;
    const MemoryGrid grid = ReportGrid(items);
    const QString templatePath = styled ? styledTemplate_ : template_;
    const std::shared_ptr<Workbook> direct =
        ExportKeeping(grid, office_, templatePath, false, boxes);
    const std::shared_ptr<Workbook> fast = ExportKeeping(grid, office_, templatePath, true, boxes);
    QVERIFY(direct && fast);
    QVERIFY(boxes.boxes.isEmpty());
    ReportReader a(direct);
    ReportReader b(fast);
    QCOMPARE(b.sheetName(), a.sheetName());
    QCOMPARE(b.lastUsedRow(), a.lastUsedRow());
    QVERIFY(!b.screenUpdatingOff());
    // Read in blocks: a call per block and one per cell's look, not one per property.
    const int lastRow = a.lastUsedRow() + 2;
    const ReportReader::Block blockA = a.block(1, lastRow, 7), blockB = b.block(1, lastRow, 7);
    for (int row = 1; row <= lastRow; ++row) {
        const QByteArray where = QByteArray("row ") + QByteArray::number(row);
        QVERIFY2(blockB.rowHeight(row) == blockA.rowHeight(row),
                 where + ": height " + QByteArray::number(blockB.rowHeight(row)) + " instead of " +
                     QByteArray::number(blockA.rowHeight(row)));
        for (int col = 1; col <= 7; ++col) {
            const QByteArray cell = where + " col " + QByteArray::number(col);
            const CellValue &va = blockA.value(row, col), &vb = blockB.value(row, col);
            QVERIFY2(va == vb, cell + ": " + vb.text.toUtf8() + QByteArray::number(vb.number) +
                                   " instead of " + va.text.toUtf8() +
                                   QByteArray::number(va.number));
            const CellLook &la = blockA.look(row, col), &lb = blockB.look(row, col);
            QVERIFY2(la.bold == lb.bold, cell + ": bold");
            QVERIFY2(la.fontSize == lb.fontSize, cell + ": size");
            QVERIFY2(la.centredHorizontally == lb.centredHorizontally, cell + ": horizontal");
            QVERIFY2(la.centredVertically == lb.centredVertically, cell + ": vertical");
            QVERIFY2(la.backColor == lb.backColor, cell + ": fill");
            QVERIFY2(la.left == lb.left && la.right == lb.right, cell + ": left or right line");
            QVERIFY2(la.top == lb.top && la.bottom == lb.bottom, cell + ": top or bottom line");
        }
    }
    // The block reads what the reader reads cell by cell (the first rows, the head and the
    // table's start, are enough to hold every kind of cell).
    const int checked = std::min(lastRow, 30);
    for (int row = 1; row <= checked; ++row) {
        QCOMPARE(blockB.rowHeight(row), b.rowHeight(row));
        for (int col = 1; col <= 7; ++col) {
            QVERIFY(blockB.value(row, col) == b.value(row, col));
            QVERIFY(blockB.look(row, col) == b.look(row, col));
        }
    }
    a.close();
    b.close();
}

QTEST_GUILESS_MAIN(TestFastExport)
#include "tst_fastexport.moc"
