// The report template against what the export writes into its head: every detail's label where
// the export looks for it, with a cell after it, and the line of the basis; read from the
// template's source and its built workbook, with no office. And the report's sums of volumes.

#include <QFile>
#include <QXmlStreamReader>
#include <QtTest>

#include "report/reporthead.h"
#include "report/reportpasses.h"

namespace {

// The texts of the first sheet of a flat OpenDocument spreadsheet, by row and column from 0.
QList<QStringList> sheetTexts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<QStringList> rows;
    int tables = 0;
    while (!xml.atEnd() && tables < 2) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.qualifiedName();
        if (name == u"table:table") {
            ++tables;
        } else if (name == u"table:table-row" && tables == 1) {
            const int repeated = std::max(
                1, xml.attributes().value(QStringLiteral("table:number-rows-repeated")).toInt());
            // Rows repeated many times are the sheet's empty remainder.
            rows.append(QStringList());
            const qsizetype row = rows.size() - 1;
            while (!(xml.isEndElement() && xml.qualifiedName() == u"table:table-row") &&
                   !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                const QStringView cell = xml.qualifiedName();
                if (cell != u"table:table-cell" && cell != u"table:covered-table-cell")
                    continue;
                const int columns =
                    std::max(1, xml.attributes()
                                    .value(QStringLiteral("table:number-columns-repeated"))
                                    .toInt());
                QString text;
                while (!(xml.isEndElement() && xml.qualifiedName() == cell) && !xml.atEnd()) {
                    xml.readNext();
                    if (xml.isCharacters())
                        text += xml.text();
                }
                for (int c = 0; c < std::min(columns, 64); ++c)
                    rows[row].append(c == 0 ? text : QString());
            }
            for (int r = 1; r < std::min(repeated, 64); ++r)
                rows.append(rows[row]);
        }
    }
    return rows;
}

} // namespace

class TestReportHead : public QObject {
    Q_OBJECT
  private slots:
    void templateHasTheHeadTheExportFills();
    void workbookHoldsTheLabels();
    void volumesAddUpAsTheirTextsSay();
};

void TestReportHead::volumesAddUpAsTheirTextsSay()
{
    // A million rows of a big lot: the sum is that of their texts, to the millionth.
    VolumeSum sum;
    qint64 millionths = 0;
    for (int n = 0; n < 1000000; ++n) {
        const qint64 units = 8750000 + (n % 97) * 1300; // 8.7500 … 8.8748
        sum.add(QString::number(units / 1e6, 'f', 4).toDouble());
        millionths += units;
    }
    QCOMPARE(QString::number(sum.value(), 'f', 6),
             QString::number(millionths / 1000000) + u'.' +
                 QStringLiteral("%1").arg(millionths % 1000000, 6, 10, QLatin1Char('0')));
    // A value of more decimals: the sum of the doubles.
    VolumeSum finer;
    finer.add(0.1);
    finer.add(1.0 / 3);
    QCOMPARE(finer.value(), 0.1 + 1.0 / 3);
}

void TestReportHead::templateHasTheHeadTheExportFills()
{
    const QList<QStringList> sheet = sheetTexts(QStringLiteral(DERBAL_TEMPLATE_DIR "/шаблон.fods"));
    QVERIFY(sheet.size() >= HeadingRow);
    // Each label once in the head, with a cell after it in the head's columns.
    for (int f = 0; f < DetailFieldCount; ++f) {
        const QString label = DetailLabel(DetailField(f));
        int found = 0;
        for (int r = 0; r < HeadRows; ++r)
            for (int c = 0; c < std::min<int>(HeadColumns, sheet[r].size()); ++c)
                if (sheet[r][c].trimmed() == label) {
                    ++found;
                    QVERIFY2(c + 1 < HeadColumns, qPrintable(label));
                }
        QVERIFY2(found == 1,
                 qPrintable(QStringLiteral("«%1» found %2 times").arg(label).arg(found)));
    }
    // The line the basis replaces.
    QVERIFY(sheet[BasisRow - 1][0].startsWith(QStringLiteral("объём")));
}

void TestReportHead::workbookHoldsTheLabels()
{
    // The workbook the program opens is built from the source: its strings hold every label.
    QFile file(QStringLiteral(DERBAL_TEMPLATE_DIR "/шаблон.xls"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (int f = 0; f < DetailFieldCount; ++f) {
        const QString label = DetailLabel(DetailField(f));
        const QByteArray utf16(reinterpret_cast<const char *>(label.utf16()),
                               label.size() * 2); // as the workbook keeps Cyrillic strings
        QVERIFY2(bytes.contains(utf16), qPrintable(label));
    }
}

QTEST_GUILESS_MAIN(TestReportHead)
#include "tst_reporthead.moc"
