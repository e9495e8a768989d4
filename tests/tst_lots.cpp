// Lot files and the recovery file: round trips over a table of lots, every kind of bad file
// named with its line, saves that fail leaving the old file whole, the writer in the background.

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "common/errors.h"
#include "lots/autosave.h"
#include "lots/lotfile.h"
#include "rowtexts.h"

// Lets a Lot travel inside a QVariant, which is how addColumn and QFETCH carry it from
// roundTrip_data to roundTrip.
Q_DECLARE_METATYPE(Lot)

namespace {

// The six texts stand in the order of the file's columns. The seventh column, the category, is not
// among them: lotOf takes the categories as a separate list.
QStringList row(const QString &species, const QString &length, const QString &diameter,
                const QString &count, const QString &unit, const QString &total)
{
    return {species, length, diameter, count, unit, total};
}

// The categories go by position: the first number belongs to the first row, and 0 stands for a row
// without one. Most lots here leave the list out.
Lot lotOf(Material material, const QList<QStringList> &rows, const QList<int> &categories = {})
{
    Lot lot;
    lot.material = material;
    lot.rows = Rows(rows, categories);
    return lot;
}

// The rows depend on nothing but the index, so two calls with the same number give the same lot.
// The tests of failed saves rely on this when they compare the file on disk with a lot built anew.
// Row 5, for example, is "Ель", length "3.0", diameter 8 + 2 * 5 = 18, count "     6" and total
// 0.23 * 6 = "1.3800", padded to twelve characters.
Lot bigLot(int rows)
{
    QList<QStringList> items;
    const QStringList species{"Сосна", "Ель", "Берёза", "Осина"};
    for (int i = 0; i < rows; ++i)
        items.append(row(species[i % 4], QStringLiteral("%1.0").arg(3 + i % 5),
                         QString::number(8 + 2 * (i % 20)),
                         QString::number(1 + i % 100).rightJustified(6), "0.23",
                         QString::number(0.23 * (1 + i % 100), 'f', 4).rightJustified(12)));
    return lotOf(Material::Roundwood, items);
}

const QByteArray Head = "Дербаль: партия лесоматериалов\tверсия 1\nМатериал\tЖерди\nСтрок\t2\n"
                        "Порода\tДлина, м.\tДиаметр, см.\tКол-во, ед.\tОбъём ед., м.куб.\t"
                        "Объём всех, м.куб.\tРазряд\n";
// Seven fields, the last one (the category) empty, with the count padded to six characters and the
// total to twelve. The tests damage copies of it by replacing exact pieces such as "\t24\t" or "
// 5". If this text is changed, those replacements may find nothing and leave a good row.
const QByteArray GoodRow = "Сосна\t4.0\t24\t     5\t0.23\t      1.1500\t\n";

// The head of a version 2 file, details empty but for the date.
const QByteArray DetailsHead =
    "Дербаль: партия лесоматериалов\tверсия 2\nМатериал\tЖерди\nОрганизация\t\n"
    "Лесничество\t\nУчастковое\t\nКвартал №\t\nВыдел №\t\nЛесосека №\t\nВид рубки\t\n"
    "Лесопользователь\t\nМесто обмера\t\nДата обмера\t2026-12-15\nСтрок\t2\n"
    "Порода\tДлина, м.\tДиаметр, см.\tКол-во, ед.\tОбъём ед., м.куб.\tОбъём всех, м.куб.\t"
    "Разряд\n";

// The section of the logs of a version 3 file (after the two rows: from line 17), with one log.
const QByteArray LogsHead = "Записей пересчёта\t1\nВремя\tПорода\tДлина, м.\tДиаметр, см.\t"
                            "Замер, см.\tКол-во, ед.\tРазряд\n";
// Two pieces, with a measured diameter of 24.3 for the row of diameter 24. As with GoodRow, the
// bad-file table replaces exact pieces of it: "\t2\t" occurs here once, as the count.
const QByteArray GoodLog = "2026-12-16T10:15:02+03:00\tСосна\t4.0\t24\t24.3\t2\t\n";
const QByteArray Version3 =
    QByteArray(DetailsHead).replace("версия 2", "версия 3") + GoodRow + GoodRow;

// A log of 16 December 2026, some seconds apart from others.
TallyLog logOf(const QString &species, const QString &length, const QString &diameter,
               int hundredths, int pieces = 1, int category = 0)
{
    // The measured diameter also serves to space the logs in time: hundredths of 2300 give a
    // moment 2300 seconds after the base, which is 2026-12-16 07:15:02 UTC. Logs with different
    // diameters therefore differ in time as well.
    return LogOf(species, length, diameter, hundredths, pieces, category, 1797405302 + hundredths);
}

LotDetails sampleDetails()
{
    // The values stand in the order in which the file lists the details, from the organization to
    // the date. A tab and a backslash are put in on purpose, since both have to be escaped in a
    // tab-separated file, and the place of measuring is left empty.
    LotDetails details;
    details.values = {"ООО «Северный лес»", "Вельское",       "Пуйское", "12",        "7", "3",
                      "сплошная\tрубка",    "ИП Смирнов\\А.", "",        "2026-12-15"};
    return details;
}

} // namespace

// Checks the lot format from text to disk. Tables of lots and of damaged texts go through
// LotFileText and ParseLotFile, then saves are made under awkward conditions, and at the end the
// autosave and the recovery files are tried. Qt Test runs the private slots in the order of
// declaration and calls a slot ending in _data first, to fill the table for its namesake. The
// tests work on real files, so several of them change permissions, limits or file times to provoke
// a case.
class TestLots : public QObject {
    Q_OBJECT
  private slots:
    void roundTrip_data();
    void roundTrip();
    void readableText();
    void logsAfterTheRows();
    void logTexts_data();
    void logTexts();
    void badFiles_data();
    void badFiles();
    void savedBackByASpreadsheet();
    void countTypedByHand();
    void detailsOfBothVersions();
    void saveReplacesWholeFiles();
    void saveIntoAFolderThatCannotBeWritten();
    void saveThatFailsHalfWay();
    void saveThroughASymbolicLink();
    void filesThatAreNotOursToReplace();
    void leftoversOfKilledSavesRemoved();
    void saveUnderTheLongestName();
    void autosaveWritesTheLatestLot();
    void recoveryKeptAsideWithItsTime();
    void recoveryFilesOfRunningCopies();
    void bigFilesToldFromTheirFirstLine();
    void thingsThatAreNoFiles_data();
    void thingsThatAreNoFiles();

  private:
    // Shared by the tests and removed with its contents when the object is destroyed. Two tests
    // count the files whose names contain "whole" or "half", hidden ones included, so other tests
    // must not use these words in names here.
    QTemporaryDir dir_;
};

// Each row is a lot that must come back from the file exactly as it was, the padding of its
// numbers included.
void TestLots::roundTrip_data()
{
    QTest::addColumn<Lot>("lot");
    QTest::newRow("roundwood") << lotOf(
        Material::Roundwood, {row("Сосна", "4.0", "24", "     5", "0.23", "      1.1500"),
                              row("Ель", "6.5", "30", "   100", "нет", "нет")});
    QTest::newRow("poles") << lotOf(Material::Poles,
                                    {row("Осина", "3.0", "5", "    12", "0.0045", "      0.0540")});
    QTest::newRow("small-size wood")
        << lotOf(Material::SmallWood, {row("Липа", "нет", "6", "     1", "нет", "нет")});
    // The volumes are texts to the file and are not computed again on reading: a decimal comma and
    // even "old total" have to return unchanged.
    QTest::newRow("firewood") << lotOf(Material::Firewood,
                                       {row("Дуб", "2.0", "60", "     3", "0,12", "old total")});
    // The first two rows agree in species, length and diameter, and the category tells them apart.
    // The third, with 0, is written with an empty last field.
    QTest::newRow("whips with and without categories")
        << lotOf(Material::Whips,
                 {row("Сосна", "12", "8", "     2", "0.027", "      0.0540"),
                  row("Сосна", "12", "8", "     1", "0.025", "      0.0250"),
                  row("Ясень", "14", "12", "     1", "нет", "нет")},
                 {2, 1, 0});
    // Tabs, line feeds and carriage returns would break the fields or lines apart if written raw.
    // The backslash needs escaping too: without it the name ending in a backslash and a "t" would
    // be read back as ending in a tab. Spaces at the ends, an empty species and characters beyond
    // the basic plane must survive as well.
    QTest::newRow("odd names") << lotOf(
        Material::Roundwood, {row("Ель\tголубая", "4.0", " 24", "     1", "0.1", "0.1"),
                              row("back\\slash \\t", "4.0", "28", "     1", "0.1", "0.1"),
                              row("строка\nвторая\r", "4.0", "18", "     1", "0.1", "0.1"),
                              row("=SUM(A1:A9)", "4.0", "4", "     1", "0.1", "0.1"),
                              row("", "4.0", "24", "     1", "", ""),
                              row("  пробелы  ", "4.0", "24", "     1", "0.1", "0.1"),
                              row("😀 ёЁ", "4.0", "24", "     1", "0.1", "0.1")});
    QTest::newRow("a count beyond the pick list") << lotOf(
        Material::Roundwood, {row("Сосна", "4.0", "24", "   150", "0.23", "     34.5000")});
    QTest::newRow("10,000 rows") << bigLot(10000);
    Lot detailed =
        lotOf(Material::Roundwood, {row("Сосна", "4.0", "24", "     5", "0.23", "1.15")});
    detailed.details = sampleDetails();
    QTest::newRow("with details") << detailed;
    Lot tallied = lotOf(Material::Whips,
                        {row("Сосна", "12", "8", "     5", "0.027", "      0.1350"),
                         row("Ель\tголубая", "нет", "10", "     3", "нет", "нет"),
                         row("Сосна", "12", "8", "     1", "0.025", "      0.0250")},
                        {2, 0, 1});
    // The logs may hold fewer pieces than their row but not more. For "Сосна" of category 2 they
    // make 1 + 3 = 4 of 5, for the second row 1 + 2 = 3 of 3, and for category 1 they make 1 of 1.
    // Their moments are not in ascending order (830, 1005, 795 seconds past the base), so the
    // comparison also shows that the order of the list is kept.
    tallied.logs = {logOf("Сосна", "12", "8", 830, 1, 2), logOf("Ель\tголубая", "нет", "10", 1005),
                    logOf("Сосна", "12", "8", 795, 3, 2), logOf("Сосна", "12", "8", 800, 1, 1),
                    logOf("Ель\tголубая", "нет", "10", 1049, 2)};
    QTest::newRow("with the logs of the tally") << tallied;
}

// The same path serves all rows of the table, so from the second row on each save also replaces an
// existing file. A failed save throws an Error, while a failed read comes back in LotParse, which
// is why ok() is asked before the comparisons.
void TestLots::roundTrip()
{
    QFETCH(Lot, lot);
    const QString path = dir_.filePath(QStringLiteral("lot.tsv"));
    SaveLotFile(path, lot);
    const LotParse read = ReadLotFile(path);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.lot.material, lot.material);
    QCOMPARE(Texts(read.lot.rows), Texts(lot.rows));
    QCOMPARE(Categories(read.lot.rows), Categories(lot.rows));
    QCOMPARE(read.lot.details, lot.details);
    QCOMPARE(read.lot.logs, lot.logs);
}

void TestLots::readableText()
{
    // A person reads it in an editor; a spreadsheet opens it as tab-separated text.
    Lot lot =
        lotOf(Material::Whips, {row("Сосна", "12", "8", "     2", "0.027", "      0.0540")}, {2});
    lot.details = sampleDetails();
    const QByteArray text = LotFileText(lot);
    // The whole text is compared, so any change of wording, order or padding in the format fails
    // here. The tab inside "сплошная\tрубка" is written as a backslash and a "t", and the single
    // backslash of "ИП Смирнов\\А." is doubled. An empty detail keeps its line.
    QCOMPARE(QString::fromUtf8(text),
             QStringLiteral("Дербаль: партия лесоматериалов\tверсия 2\n"
                            "Материал\tХлысты\n"
                            "Организация\tООО «Северный лес»\n"
                            "Лесничество\tВельское\n"
                            "Участковое\tПуйское\n"
                            "Квартал №\t12\n"
                            "Выдел №\t7\n"
                            "Лесосека №\t3\n"
                            "Вид рубки\tсплошная\\tрубка\n"
                            "Лесопользователь\tИП Смирнов\\\\А.\n"
                            "Место обмера\t\n"
                            "Дата обмера\t2026-12-15\n"
                            "Строк\t1\n"
                            "Порода\tДлина, м.\tДиаметр, см.\tКол-во, ед.\tОбъём ед., м.куб.\t"
                            "Объём всех, м.куб.\tРазряд\n"
                            "Сосна\t12\t8\t     2\t0.027\t      0.0540\t2\n"));
}

void TestLots::logsAfterTheRows()
{
    // A lot with logs is written in version 3, the logs after the rows, oldest first.
    Lot lot =
        lotOf(Material::Roundwood, {row("Сосна", "4.0", "24", "     5", "0.23", "      1.1500")});
    // The two logs hold 1 + 4 = 5 pieces, as many as the row. The file is expected to list them in
    // the order of this list, although logOf gives the first one, with 2430, the later moment.
    lot.logs = {logOf("Сосна", "4.0", "24", 2430), logOf("Сосна", "4.0", "24", 2300, 4)};
    const QString text = QString::fromUtf8(LotFileText(lot));
    QVERIFY(text.startsWith(QStringLiteral("Дербаль: партия лесоматериалов\tверсия 3\n")));
    QVERIFY2(text.endsWith(QStringLiteral("\t     5\t0.23\t      1.1500\t\n"
                                          "Записей пересчёта\t2\n"
                                          "Время\tПорода\tДлина, м.\tДиаметр, см.\tЗамер, см.\t"
                                          "Кол-во, ед.\tРазряд\n") +
                           LogTimeText(lot.logs[0].time, lot.logs[0].offset) +
                           "\tСосна\t4.0\t24\t24.3\t1\t\n" +
                           LogTimeText(lot.logs[1].time, lot.logs[1].offset) +
                           "\tСосна\t4.0\t24\t23.0\t4\t\n"),
             qPrintable(text));
    // Without logs the lot is written as before, for older programs.
    lot.logs.clear();
    QVERIFY(LotFileText(lot).startsWith("Дербаль: партия лесоматериалов\tверсия 2\n"));
    // The version 3 file of a lot without logs, as another writer may save it, opens.
    const LotParse none = ParseLotFile(Version3 + QByteArray(LogsHead).replace("\t1\n", "\t0\n"));
    QVERIFY2(none.ok(), qPrintable(none.error));
    QCOMPARE(none.lot.rows.size(), 2);
    QVERIFY(none.lot.logs.isEmpty());
    // The local time with its offset, as the zone's rules give it, a change of offset included:
    // every quarter of an hour for a year from the test's moment.
    for (qint64 at = 1797405302; at < 1797405302 + 366 * 86400; at += 901) {
        // The step of 901 seconds moves the seconds on by one each time besides the quarter of an
        // hour, so the moments do not all end in the same digits. In a zone with summer time, a
        // year of them crosses both changes.
        const QDateTime local = QDateTime::fromSecsSinceEpoch(at);
        // The expected text is put together from two Qt texts. The first 19 characters are the
        // local date and time without an offset, and what follows character 19 in the second is
        // the offset, such as "+03:00". Qt writes a zero offset as "Z" where LogTimeText writes
        // "+00:00", hence the replacement.
        QCOMPARE(LogTimeText(at, LocalOffsetAt(at)),
                 local.toString(Qt::ISODate).left(19) +
                     local.toOffsetFromUtc(local.offsetFromUtc())
                         .toString(Qt::ISODate)
                         .mid(19)
                         .replace(u'Z', QStringLiteral("+00:00")));
    }
}

// The four zones at the top name one moment: 10:15:02+03:00, 02:15:02-05:00 and 12:45:02+05:30 are
// all 07:15:02 UTC. They differ in the offset, which is kept beside the seconds so that the text
// can be written back as it was.
void TestLots::logTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds"); // -1: no time
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("written"); // empty: as read
    QTest::newRow("Moscow") << "2026-12-16T10:15:02+03:00" << qint64(1797405302) << 10800
                            << QString();
    QTest::newRow("UTC") << "2026-12-16T07:15:02Z" << qint64(1797405302) << 0
                         << "2026-12-16T07:15:02+00:00";
    QTest::newRow("west of Greenwich")
        << "2026-12-16T02:15:02-05:00" << qint64(1797405302) << -18000 << QString();
    QTest::newRow("half an hour ahead")
        << "2026-12-16T12:45:02+05:30" << qint64(1797405302) << 19800 << QString();
    // The ends of the range are written back as they were read, whatever the local zone.
    QTest::newRow("the last moment, far west")
        << "9999-12-31T23:59:59-12:00" << qint64(253402343999) << -43200 << QString();
    // The lower limit goes by the written date and not by the moment: 01:00 less three hours is
    // 7200 seconds before the start of 1970 in UTC, and the text is still accepted. Negative
    // seconds are therefore possible in a good time.
    QTest::newRow("the first hour of 1970, east")
        << "1970-01-01T01:00:00+03:00" << qint64(-7200) << 10800 << QString();
    QTest::newRow("no offset") << "2026-12-16T10:15:02" << qint64(-1) << 0 << QString();
    QTest::newRow("a day that is none") << "2026-02-30T10:15:02Z" << qint64(-1) << 0 << QString();
    QTest::newRow("an hour that is none") << "2026-12-16T24:00:00Z" << qint64(-1) << 0 << QString();
    QTest::newRow("an offset beyond the zones")
        << "2026-12-16T10:15:02+15:00" << qint64(-1) << 0 << QString();
    // A plain conversion to a number would take "+2" for 2, so the reader has to check that both
    // characters are digits.
    QTest::newRow("signed digits") << "2026-12-16T10:15:+2Z" << qint64(-1) << 0 << QString();
    // This moment is itself second -1, the mark for "no time". If the text were accepted, the
    // comparison of seconds would still agree, but the time would be written back with "+00:00" in
    // place of "Z" and fail there.
    QTest::newRow("before 1970") << "1969-12-31T23:59:59Z" << qint64(-1) << 0 << QString();
}

void TestLots::logTexts()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    QFETCH(int, offset);
    QFETCH(QString, written);
    const std::optional<LogTime> read = ParseLogTime(text);
    QCOMPARE(read ? read->seconds : -1, seconds);
    if (read) {
        QCOMPARE(read->offset, offset);
        QCOMPARE(LogTimeText(read->seconds, read->offset), written.isEmpty() ? text : written);
        // Also covers texts that are not written back as they were read: "Z" becomes "+00:00", and
        // that form must give the same seconds and offset.
        QCOMPARE(ParseLogTime(LogTimeText(read->seconds, read->offset)), read);
    }
    // Measured diameters: written to the hundredth they were read in, at least to the tenth;
    // read whole as well, as a spreadsheet writes 23.0 back.
    QCOMPARE(MeasuredDiameterText(2430), "24.3");
    QCOMPARE(MeasuredDiameterText(2435), "24.35");
    QCOMPARE(MeasuredDiameterText(2400), "24.0");
    QCOMPARE(MeasuredDiameterText(5), "0.05");
    // The values run from the smallest diameter, 0.01, to the largest, 9999.00, and include those
    // whose hundredths end in a zero and those that need two decimals. These checks do not use the
    // table and are simply repeated for each of its rows.
    for (int hundredths : {1, 5, 99, 100, 2435, 999900})
        QCOMPARE(ParseMeasuredDiameter(MeasuredDiameterText(hundredths)), hundredths);
    QCOMPARE(ParseMeasuredDiameter(u"23"), 2300);
    QCOMPARE(ParseMeasuredDiameter(u" 9999 "), 999900);
    // A digit is needed on both sides of the point, two decimals are the most, and zero, signs,
    // exponents and values from 10000 up are refused. The decimal comma is refused here as well,
    // yet a log in a file may have one, as savedBackByASpreadsheet shows: the comma is dealt with
    // before this function gets the text.
    for (const char *bad :
         {"24.", ".5", "24.355", "-24.3", "0.00", "0", "10000.0", "10000", "2e1.0", "", "24,3"})
        QVERIFY2(!ParseMeasuredDiameter(QString::fromUtf8(bad)), bad);
}

void TestLots::badFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty file") << QByteArray() << 1 << "это не файл партии Дербаля";
    QTest::newRow("some other text")
        << QByteArray("Порода;Длина\n1;2\n") << 1 << "это не файл партии Дербаля";
    // The length is given because the content holds zero bytes, at which the constructor would
    // otherwise stop. The literal is split after "\x7f" since the "E" that follows is a
    // hexadecimal digit and would be taken into the escape.
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10)
                            << 0 << "это двоичный файл, а не файл партии";
    // The first byte, C4, opens a sequence of two bytes in UTF-8, and E5 cannot be the second.
    QTest::newRow("not UTF-8") << QByteArray("\xc4\xe5\xf0\xe1\xe0\xeb\xfc") << 0
                               << "текст не в кодировке UTF-8: это не файл партии";
    QTest::newRow("newer version")
        << QByteArray(Head).replace("версия 1", "версия 4") + GoodRow + GoodRow << 1
        << "файл записан в формате версии 4, а эта программа читает "
           "версию 3: нужна более новая программа";
    QTest::newRow("version 3 without its logs")
        << Version3 << 17 << "нет строки «Записей пересчёта» с числом записей до 1000000";
    QTest::newRow("logs beyond the largest number")
        << Version3 + QByteArray(LogsHead).replace("\t1\n", "\t1000001\n") << 17
        << "нет строки «Записей пересчёта» с числом записей до 1000000";
    QTest::newRow("headings of the logs changed")
        << Version3 + QByteArray(LogsHead).replace("Замер", "Диаметр") + GoodLog << 18
        << "не та строка заголовков пересчёта";
    QTest::newRow("logs cut") << Version3 + QByteArray(LogsHead).replace("\t1\n", "\t2\n") + GoodLog
                              << 20 << "файл обрывается: записей пересчёта 1 из 2";
    QTest::newRow("text after the logs") << Version3 + LogsHead + GoodLog + "ещё\n"
                                         << 20 << "после последней записи пересчёта ещё есть текст";
    QTest::newRow("a log without its time")
        << Version3 + LogsHead + QByteArray(GoodLog).replace("+03:00", "") << 19
        << "время «2026-12-16T10:15:02» не вида 2026-12-31T10:15:00+03:00";
    QTest::newRow("a measured diameter that is none")
        << Version3 + LogsHead + QByteArray(GoodLog).replace("24.3", "24:3") << 19
        << "замер «24:3» не диаметр вида 24.3";
    QTest::newRow("a log of no pieces")
        << Version3 + LogsHead + QByteArray(GoodLog).replace("\t2\t", "\t0\t") << 19
        << "количество «0» не целое число от 1 до 999999";
    // The pieces of a log are counted against all the rows with its species, length, diameter and
    // category together. GoodRow stands twice with 5 pieces, so 10 would still fit and 11 is the
    // first number too many.
    QTest::newRow("more logs than the rows hold")
        << Version3 + LogsHead + QByteArray(GoodLog).replace("\t2\t", "\t11\t") << 19
        << "брёвен «Сосна 4.0 × 24» в пересчёте больше, чем в строках партии";
    QTest::newRow("a log of no row")
        << Version3 + LogsHead + QByteArray(GoodLog).replace("\t24\t", "\t26\t") << 19
        << "строки «Сосна 4.0 × 26» для записи пересчёта в партии нет";
    QTest::newRow("a log of another category")
        << Version3 + LogsHead + QByteArray(GoodLog).replace("\t2\t\n", "\t2\t1\n") << 19
        << "у записи пересчёта «Сосна 4.0 × 24» разряд 1, а у её строки без разряда";
    // Lengths and diameters are matched as numbers: "4" and "024" find the row of "4.0" and "24".
    // The message then shows the texts of the row, not those of the log.
    QTest::newRow("more logs than the rows hold, written otherwise")
        << Version3 + LogsHead +
               QByteArray(GoodLog).replace("\t4.0\t24\t24.3\t2", "\t4\t024\t24.3\t11")
        << 19 << "брёвен «Сосна 4.0 × 24» в пересчёте больше, чем в строках партии";
    QTest::newRow("version 2 without a detail")
        << QByteArray(DetailsHead).replace("Выдел №\t\n", "") + GoodRow + GoodRow << 7
        << "нет строки «Выдел №»";
    QTest::newRow("version 2 with a date that is none")
        << QByteArray(DetailsHead).replace("2026-12-15", "15.12.2026") + GoodRow + GoodRow << 12
        << "дата обмера «15.12.2026» не дата вида 2026-12-31";
    // Empty fields after the value are allowed, since a spreadsheet pads the lines of the head to
    // the width of the table. A second field with text in it is an error.
    QTest::newRow("version 2 with two values of a detail")
        << QByteArray(DetailsHead).replace("Квартал №\t", "Квартал №\t12\t13") + GoodRow + GoodRow
        << 6 << "в строке «Квартал №» больше одного значения";
    QTest::newRow("version 2 cut after a row")
        << DetailsHead + GoodRow << 16 << "файл обрывается: строк партии 1 из 2";
    QTest::newRow("unknown material")
        << QByteArray(Head).replace("Жерди", "Брёвна") + GoodRow + GoodRow << 2
        << "неизвестный материал «Брёвна»";
    QTest::newRow("no count of rows")
        << QByteArray(Head).replace("Строк\t2", "Строк\tдва") + GoodRow + GoodRow << 3
        << "нет строки «Строк» с числом строк партии";
    QTest::newRow("headings changed")
        << QByteArray(Head).replace("Порода", "Вид") + GoodRow + GoodRow << 4
        << "не та строка заголовков таблицы";
    QTest::newRow("cut after a row")
        << Head + GoodRow << 6 << "файл обрывается: строк партии 1 из 2";
    // The number itself is accepted, and the error comes when the rows run out after the first.
    // The reader must not reserve memory for the promised rows or add to the number in a way that
    // overflows an int.
    QTest::newRow("a count of rows at the integer limit")
        << QByteArray(Head).replace("Строк\t2", "Строк\t2147483647") + GoodRow << 6
        << "файл обрывается: строк партии 1 из 2147483647";
    // The five letters of "Сосна" take ten bytes in UTF-8, so twelve bytes are the name, a tab and
    // the "4": two fields.
    QTest::newRow("cut inside a row")
        << Head + GoodRow + GoodRow.left(12) << 6 << "полей 2, а нужно 7";
    QTest::newRow("text after the rows") << Head + GoodRow + GoodRow + "ещё\n"
                                         << 7 << "после последней строки партии ещё есть текст";
    QTest::newRow("diameter not a number")
        << Head + GoodRow + QByteArray(GoodRow).replace("\t24\t", "\t2x\t") << 6
        << "диаметр «2x» не целое положительное число";
    QTest::newRow("negative diameter")
        << Head + GoodRow + QByteArray(GoodRow).replace("\t24\t", "\t-24\t") << 6
        << "диаметр «-24» не целое положительное число";
    // Were the prefix understood, $18 would be 24, a valid diameter. Only decimal digits count as
    // a number here, and the 0x64 of the count below is refused in the same way.
    QTest::newRow("hexadecimal diameter")
        << Head + GoodRow + QByteArray(GoodRow).replace("\t24\t", "\t$18\t") << 6
        << "диаметр «$18» не целое положительное число";
    QTest::newRow("count beyond the largest")
        << Head + QByteArray(GoodRow).replace("     5", "1000000") + GoodRow << 5
        << "количество «1000000» не целое число от 1 до 999999";
    QTest::newRow("count zero") << Head + GoodRow + QByteArray(GoodRow).replace("     5", "0") << 6
                                << "количество «0» не целое число от 1 до 999999";
    QTest::newRow("hexadecimal count")
        << Head + GoodRow + QByteArray(GoodRow).replace("     5", "0x64") << 6
        << "количество «0x64» не целое число от 1 до 999999";
    // A double ends near 1.8e308, so the conversion would give infinity. The negative value and
    // the number of four hundred digits below go past the same limit in other notations.
    QTest::newRow("length beyond the double range")
        << Head + GoodRow + QByteArray(GoodRow).replace("4.0", "1e309") << 6
        << "длина «1e309» не число";
    QTest::newRow("negative length beyond the double range")
        << Head + GoodRow + QByteArray(GoodRow).replace("4.0", "-1e542") << 6
        << "длина «-1e542» не число";
    QTest::newRow("a length of four hundred digits")
        << Head + GoodRow + QByteArray(GoodRow).replace("4.0", QByteArray(400, '9')) << 6
        << QString("длина «" + QString(400, u'9') + "» не число");
    // One comma is read as the decimal point, as a Russian spreadsheet writes it. Two of them
    // leave no number.
    QTest::newRow("length with two commas")
        << Head + GoodRow + QByteArray(GoodRow).replace("4.0", "4,0,0") << 6
        << "длина «4,0,0» не число";
    QTest::newRow("category not a number")
        << Head + GoodRow + QByteArray(GoodRow).replace("\t\n", "\tвторой\n") << 6
        << "разряд «второй» не целое число от 1 до 255";
    // The content has a single backslash before the "x". After a backslash the reader accepts
    // another backslash, "t", "n" or "r", and it names the field, counted from 1.
    QTest::newRow("bad escape") << Head + GoodRow + QByteArray(GoodRow).replace("Сосна", "С\\x")
                                << 6 << "обратная косая черта не перед \\\\, t, n или r в поле 1";
}

void TestLots::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QFETCH(QString, error);
    const LotParse parse = ParseLotFile(content);
    QCOMPARE(parse.error, error);
    QCOMPARE(parse.line, line);
    QVERIFY(parse.lot.rows.isEmpty());
    QCOMPARE(LotErrorText("/p/x.tsv", parse),
             line == 0 ? "Не удаётся открыть партию «/p/x.tsv»: " + error
                       : QStringLiteral("Не удаётся открыть партию «/p/x.tsv»: строка %1: %2")
                             .arg(line)
                             .arg(error));
}

void TestLots::savedBackByASpreadsheet()
{
    // Text in double quotes, the head's lines padded to the table's width, numbers as numbers.
    const QByteArray calc =
        "\"Дербаль: партия лесоматериалов\"\t\"версия 1\"\t\t\t\t\t\n"
        "\"Материал\"\t\"Жерди\"\t\t\t\t\t\n"
        "\"Строк\"\t1\t\t\t\t\t\n"
        "\"Порода\"\t\"Длина, м.\"\t\"Диаметр, см.\"\t\"Кол-во, ед.\"\t\"Объём ед., м.куб.\"\t"
        "\"Объём всех, м.куб.\"\t\"Разряд\"\r\n"
        "\"Ель \"\"голубая\"\"\"\t4\t24\t5\t0.23\t1.15\t\n";
    const LotParse parse = ParseLotFile(calc);
    QVERIFY2(parse.ok(), qPrintable(parse.error));
    QCOMPARE(parse.lot.material, Material::Poles);
    // Quotes around a field are removed and a doubled quote inside becomes one. The count is
    // padded to six characters again, while length and volumes keep the text the spreadsheet gave
    // them, so "4" does not turn back into "4.0". One line ends in a carriage return and a line
    // feed, and both are taken as its end.
    QCOMPARE(Texts(parse.lot.rows),
             (QList<QStringList>{row("Ель \"голубая\"", "4", "24", "     5", "0.23", "1.15")}));

    // The logs of a row are the row's, however their numbers are written: they take its texts
    // ("4.0" of a log is the row's "4", "024" its "24"), and a measured diameter may be whole.
    const LotParse logs =
        ParseLotFile(Version3 + QByteArray(LogsHead).replace("\t1\n", "\t3\n") +
                     QByteArray(GoodLog).replace("\t4.0\t24\t24.3", "\t4\t024\t23") +
                     QByteArray(GoodLog).replace("\t4.0\t24\t", "\t04.00\t24\t") + GoodLog);
    // Three logs of 2 pieces each make 6, which fits into the 10 pieces of the two rows.
    QVERIFY2(logs.ok(), qPrintable(logs.error));
    QCOMPARE(logs.lot.logs.size(), 3);
    for (const TallyLog &log : logs.lot.logs) {
        QCOMPARE(log.length.text(), QStringLiteral("4.0"));
        QCOMPARE(log.diameter.text(), QStringLiteral("24"));
    }
    QCOMPARE(logs.lot.logs[0].hundredths, 2300);
    // Once read, the lot is in its final form: writing it and reading it again changes nothing,
    // whatever notation the numbers had at first.
    QCOMPARE(ParseLotFile(LotFileText(logs.lot)).lot, logs.lot);

    // Saved back by a spreadsheet of a Russian session: decimal commas.
    const LotParse commas =
        ParseLotFile(QByteArray(Version3).replace("\t4.0\t24\t     5\t0.23\t      1.1500",
                                                  "\t4,0\t24\t5\t0,23\t1,15") +
                     LogsHead + QByteArray(GoodLog).replace("\t4.0\t24\t24.3", "\t4\t24\t24,3"));
    QVERIFY2(commas.ok(), qPrintable(commas.error));
    // The comma of the length is turned into a point on reading, so the text differs from the one
    // in the file, and the log written with a bare "4" takes it over.
    QCOMPARE(commas.lot.rows[0].length.text(), QStringLiteral("4.0"));
    QCOMPARE(commas.lot.logs[0].length.text(), QStringLiteral("4.0"));
    QCOMPARE(commas.lot.logs[0].hundredths, 2430);
    QCOMPARE(ParseLotFile(LotFileText(commas.lot)).lot, commas.lot);
}

// The count need not be padded: "7" is read as well as "     7".
void TestLots::countTypedByHand()
{
    const LotParse parse =
        ParseLotFile(Head + QByteArray(GoodRow).replace("     5", "7") + GoodRow);
    QVERIFY(parse.ok());
    QCOMPARE(parse.lot.rows[0].count, 7);
}

void TestLots::detailsOfBothVersions()
{
    const LotParse second = ParseLotFile(DetailsHead + GoodRow + GoodRow);
    QVERIFY2(second.ok(), qPrintable(second.error));
    QCOMPARE(second.lot.details.measuredOn(), QDate(2026, 12, 15));
    QCOMPARE(second.lot.details.value(DetailField::Organization), QString());
    QCOMPARE(second.linesBeforeRows, LotLinesBeforeRows);
    QCOMPARE(second.lot.rows.size(), 2);
    // A file of the first version has no details; its rows begin on line 5.
    const LotParse first = ParseLotFile(Head + GoodRow + GoodRow);
    QVERIFY(first.ok());
    QVERIFY(first.lot.details.isEmpty());
    QCOMPARE(first.linesBeforeRows, 4);
    QCOMPARE(Texts(first.lot.rows), Texts(second.lot.rows));
}

void TestLots::saveReplacesWholeFiles()
{
    const QString path = dir_.filePath(QStringLiteral("whole.tsv"));
    SaveLotFile(path, bigLot(3));
    // Readable by the owner and the group, writable by the owner. This differs from the usual mode
    // of a new file and from that of a private temporary one, so a save that did not copy the
    // permissions would show.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    SaveLotFile(path, bigLot(5));
    QCOMPARE(ReadLotFile(path).lot.rows.size(), 5);
    // The new file keeps the old one's permissions, and no temporary file is left.
    QCOMPARE(QFile::permissions(path) & 0x0FFF,
             QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    // Hidden files are listed too, because the temporary file is in the same folder under a name
    // that begins with a dot and contains the name of the lot.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("whole").size(), 1);
}

void TestLots::saveThroughASymbolicLink()
{
    const QString target = dir_.filePath(QStringLiteral("партии/осень.tsv"));
    QDir().mkpath(QFileInfo(target).path());
    SaveLotFile(target, bigLot(2));
    const QString link = dir_.filePath(QStringLiteral("текущая.tsv"));
    QVERIFY(QFile::link(target, link));
    // If the new file were moved onto the link's own name, the link would turn into a plain file
    // and the lot it pointed to would stay old. The save has to follow the link and replace the
    // target.
    SaveLotFile(link, bigLot(5));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadLotFile(target).lot.rows.size(), 5);
    QCOMPARE(ReadLotFile(link).lot.rows.size(), 5);
}

void TestLots::filesThatAreNotOursToReplace()
{
    const QString path = dir_.filePath(QStringLiteral("чужой.tsv"));
    SaveLotFile(path, bigLot(2));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Replacing a file by renaming another onto it needs the right to write in the folder, not in
    // the file. The system would let this through, so the refusal has to come from the save
    // itself.
    try {
        SaveLotFile(path, bigLot(5));
        QFAIL("a read-only file must not be replaced");
    } catch (const Error &e) {
        QCOMPARE(e.text(), "Не удаётся сохранить файл «" + path + "»: файл только для чтения");
    }
    QCOMPARE(ReadLotFile(path).lot.rows.size(), 2);
    QVERIFY(QDir(dir_.path()).entryList({".чужой.tsv.*"}, QDir::Files | QDir::Hidden).isEmpty());

    if (::geteuid() != 0)
        QSKIP("another user's file needs root to make");
    // Gives the right to write back, so that the refusal expected below cannot be the one for a
    // read-only file. The owner is then changed, which takes root; other users have left the test
    // by now.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::WriteGroup);
    QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    try {
        SaveLotFile(path, bigLot(5));
        QFAIL("another user's file must not be replaced");
    } catch (const Error &e) {
        QCOMPARE(e.text(),
                 "Не удаётся сохранить файл «" + path + "»: файл принадлежит другому пользователю");
    }
    QCOMPARE(ReadLotFile(path).lot.rows.size(), 2);
}

void TestLots::leftoversOfKilledSavesRemoved()
{
    const QString path = dir_.filePath(QStringLiteral("остатки.tsv"));
    const QString old = dir_.filePath(QStringLiteral(".остатки.tsv.a1B2c3"));
    const QString fresh = dir_.filePath(QStringLiteral(".остатки.tsv.d4E5f6"));
    const QString other = dir_.filePath(QStringLiteral(".другая.tsv.a1B2c3"));
    for (const QString &leftover : {old, fresh, other}) {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a lot");
    }
    // The time is set after the files have been written and closed in the loop above, so that no
    // later write brings it back to the present.
    for (const QString &aged : {old, other}) {
        QFile file(aged);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }
    SaveLotFile(path, bigLot(2));
    QVERIFY(!QFile::exists(old));  // an hour old: a save that was killed
    QVERIFY(QFile::exists(fresh)); // maybe a save going on now
    QVERIFY(QFile::exists(other)); // another file's
}

void TestLots::saveUnderTheLongestName()
{
    // 255 bytes, the most a name may have: the temporary file beside it must fit too.
    const QString name = QString(123, u'л') + QStringLiteral(".tsv") + QStringLiteral("x");
    // Each "л" takes two bytes in UTF-8: 123 * 2 + 4 for ".tsv" + 1 for the "x" = 251. A leading
    // dot, a second dot and six characters, as in the names of the leftovers above, would make
    // 259, more than the 255 bytes Linux file systems commonly allow. The temporary name therefore
    // has to be shortened.
    QCOMPARE(QFile::encodeName(name).size(), 251);
    const QString path = dir_.filePath(name);
    SaveLotFile(path, bigLot(3));
    SaveLotFile(path, bigLot(4));
    QCOMPARE(ReadLotFile(path).lot.rows.size(), 4);
}

void TestLots::saveIntoAFolderThatCannotBeWritten()
{
    QTemporaryDir locked;
    const QString path = locked.filePath(QStringLiteral("lot.tsv"));
    SaveLotFile(path, bigLot(2));
    const QByteArray before = LotFileText(bigLot(2));
    // Without the right to write, no file can be created in the folder. Others still get the right
    // to read and enter it, because the child may run as another user and has to reach the lot.
    QVERIFY(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
    // Root writes anywhere: the save then runs in a child that is somebody else.
    const pid_t child = ::fork();
    // The child reports by its exit code: 0 for the expected message, 1 if the save succeeded, 2
    // for another message, 3 if the user could not be changed. It leaves through _exit, since an
    // ordinary exit could run clean-up that belongs to the parent, such as removing the temporary
    // folders or writing out the test's output.
    if (child == 0) {
        // The group is changed first: once the user is no longer root, setgid would be refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        try {
            SaveLotFile(path, bigLot(9));
        } catch (const Error &e) {
            ::_exit(e.text() == "Не удаётся сохранить файл «" + path +
                                    "»: нет прав на запись в эту папку"
                        ? 0
                        : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Done before the checks, which return from the test when they fail. Without the right to
    // write, the temporary folder could not be emptied when it is destroyed.
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
             qPrintable(QString::number(WEXITSTATUS(status))));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestLots::saveThatFailsHalfWay()
{
    const QString path = dir_.filePath(QStringLiteral("half.tsv"));
    SaveLotFile(path, bigLot(3));
    const QByteArray before = LotFileText(bigLot(3));
    // The disk takes 4 KB of a 700 KB lot, then refuses.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error code instead and the save can report it.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    // The message is kept and compared later. A failed check would leave the test at once, and the
    // limit and the signal handling must be put back before that, since they hold for the whole
    // process.
    try {
        SaveLotFile(path, bigLot(10000));
    } catch (const Error &e) {
        error = e.text();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    QCOMPARE(error, "Не удаётся сохранить файл «" + path + "»: файл слишком велик");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The count of one means that the partly written temporary file has been removed as well.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("half").size(), 1);
}

void TestLots::autosaveWritesTheLatestLot()
{
    const QString path = dir_.filePath(QStringLiteral("data/recovery.tsv"));
    int rows = 1;
    int taken = 0;
    // Captures by reference, so it gives the lot as it is when Autosave asks for it, not as it was
    // when changed() was called. The counter shows how often that happens, and the lot counts as
    // saved only while it has 7 rows.
    const auto snapshot = [&] {
        ++taken;
        return RecoveredLot{bigLot(rows), QStringLiteral("/партии/осень.tsv"), rows == 7, {}};
    };
    {
        Autosave autosave(RecoveryFile{path, nullptr}, snapshot);
        // A burst of changes is taken once, a moment after the first.
        for (rows = 1; rows <= 50; ++rows)
            autosave.changed();
        // The loop ends with rows at 51. Going back to 50 makes the snapshot match the last change
        // announced.
        --rows;
        // changed() merely notes that there is something to save. The snapshot is taken later,
        // from the event loop, which QTRY_COMPARE keeps running while it waits.
        QCOMPARE(taken, 0);
        QTRY_COMPARE(taken, 1);
        // The file is written in the background, so it may be read only after flush() has waited
        // for the writer. No change is waiting at this point and no new snapshot is taken: the
        // counter, checked again below, rises only from 1 to 2.
        autosave.flush();
        QVERIFY(autosave.lastError().isEmpty());
        QCOMPARE(ReadLotFile(path).lot.rows.size(), 50);

        // flush takes a change that waits at once.
        rows = 7;
        autosave.changed();
        autosave.flush();
        QCOMPARE(taken, 2);
        QCOMPARE(ReadLotFile(path).lot.rows.size(), 7);
        // Beside the lot, its file and whether it was saved.
        const RecoveredLot info = ReadRecoveryInfo(path);
        QCOMPARE(info.file, QStringLiteral("/партии/осень.tsv"));
        QVERIFY(info.saved);
    }
    // A new Autosave on the same path, after the first one is gone and has left its files behind.
    // clear() must remove files it did not write itself, both the lot and the information kept
    // beside it.
    Autosave autosave(RecoveryFile{path, nullptr}, snapshot);
    autosave.clear();
    QVERIFY(!QFile::exists(path));
    QVERIFY(ReadRecoveryInfo(path).file.isEmpty());
}

void TestLots::recoveryKeptAsideWithItsTime()
{
    const QString path = dir_.filePath(QStringLiteral("aside/recovery.tsv"));
    QDir().mkpath(QFileInfo(path).path());
    SaveLotFile(path, bigLot(2));
    const QDateTime when(QDate(2026, 12, 15), QTime(10, 12, 33));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    f.close();
    const QString aside = KeepRecoveryAside(path);
    // The name is made from the file's modification time, not from the moment of setting aside,
    // and has hyphens in place of the colons.
    QCOMPARE(QFileInfo(aside).fileName(), QStringLiteral("recovery-2026-12-15_10-12-33.tsv"));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(ReadLotFile(aside).lot.rows.size(), 2);

    // Put aside day after day, only the newest stay.
    for (int day = 1; day <= KeptAsideRecoveries + 5; ++day) {
        SaveLotFile(path, bigLot(1));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when.addDays(day), QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(!KeepRecoveryAside(path).isEmpty());
    }
    const QStringList kept =
        QDir(QFileInfo(path).path())
            .entryList({QStringLiteral("recovery-*.tsv")}, QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), KeptAsideRecoveries);
    // The first file is day 0 and the loop adds days 1 to KeptAsideRecoveries + 5, that is 6 files
    // too many. Days 0 to 5 are removed, and the oldest left is day 6, 2026-12-21. Sorting by name
    // is sorting by time here, because the date begins with the year.
    QCOMPARE(kept.front(), QStringLiteral("recovery-%1_10-12-33.tsv")
                               .arg(when.addDays(6).toString(QStringLiteral("yyyy-MM-dd"))));

    // Older ones set aside later (a copy that crashed long ago): each stays while it is the
    // last set aside, and there are never more than the limit.
    for (int day = 1; day <= 5; ++day) {
        SaveLotFile(path, bigLot(1));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when.addDays(-day), QFileDevice::FileModificationTime));
        f.close();
        const QString older = KeepRecoveryAside(path);
        // These files are dated before all the kept ones, 2026-12-14 and back, so removing simply
        // the oldest would delete the file just set aside. The path returned has to be that of an
        // existing file.
        QVERIFY(QFile::exists(older));
        QCOMPARE(QDir(QFileInfo(path).path())
                     .entryList({QStringLiteral("recovery-*.tsv")}, QDir::Files)
                     .size(),
                 KeptAsideRecoveries);
    }
}

void TestLots::recoveryFilesOfRunningCopies()
{
    const QString folder = dir_.filePath(QStringLiteral("copies"));
    // A claim lasts as long as the lock inside the returned object. The objects are therefore kept
    // in variables, and two claims in one process get different names, just as two running copies
    // would.
    RecoveryFile first = ClaimRecoveryFile(folder);
    RecoveryFile second = ClaimRecoveryFile(folder);
    QVERIFY(first.lock && second.lock);
    QVERIFY(first.path != second.path);
    SaveLotFile(first.path, bigLot(1));
    SaveLotFile(second.path, bigLot(2));
    SaveLotFile(folder + QStringLiteral("/recovery.tsv"), bigLot(3)); // of an earlier version
    // A file whose lock nobody holds counts as left behind. The first two are still locked, and
    // the plain recovery.tsv has no lock at all.
    QCOMPARE(OrphanRecoveryFiles(folder), QStringList{folder + QStringLiteral("/recovery.tsv")});

    // A copy that is gone leaves its file to be offered; the live one's is not.
    first.lock.reset();
    const QStringList orphans = OrphanRecoveryFiles(folder);
    QCOMPARE(orphans.size(), 2);
    QVERIFY(orphans.contains(first.path));
    QVERIFY(!orphans.contains(second.path));
    // Its name is not taken again while its file is there.
    const RecoveryFile third = ClaimRecoveryFile(folder);
    // The lock of the first name is free again, but its file still holds a lot that has not been
    // recovered. Taking the name would let the new copy write over it.
    QVERIFY(third.path != first.path && third.path != second.path);
}

void TestLots::bigFilesToldFromTheirFirstLine()
{
    // A big file that is not a lot is told from its first bytes; a lot too big is refused.
    const QString other = dir_.filePath(QStringLiteral("видео.tsv"));
    QFile file(other);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(MaxLotFileBytes * 2)); // sparse: no disk is spent
    file.close();
    // The file is twice as large as allowed, and yet the answer is that it is binary: the first
    // bytes, zeros here, are judged before the size.
    LotParse parse = ReadLotFile(other);
    QCOMPARE(parse.error, QStringLiteral("это двоичный файл, а не файл партии"));

    const QString big = dir_.filePath(QStringLiteral("большая.tsv"));
    SaveLotFile(big, bigLot(2));
    QFile lot(big);
    QVERIFY(lot.open(QIODevice::ReadWrite));
    QVERIFY(lot.resize(MaxLotFileBytes + 1));
    lot.close();
    parse = ReadLotFile(big);
    QCOMPARE(parse.line, 0);
    QCOMPARE(parse.error,
             QStringLiteral("файл больше 64 МБ: партию такого размера программа не открывает"));

    // The same path is used again, now with a short text. It is not binary, so the error is found
    // in the first line and names it.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Порода;Длина\n");
    file.close();
    parse = ReadLotFile(other);
    QCOMPARE(parse.line, 1);
    QCOMPARE(parse.error, QStringLiteral("это не файл партии Дербаля"));
}

// The pipe is only named here. The test makes it, since this function merely fills the table.
void TestLots::thingsThatAreNoFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    QTest::newRow("a folder") << dir_.path() << "это папка, а не файл";
    QTest::newRow("a device") << "/dev/zero"
                              << "это не обычный файл (канал или устройство)";
    QTest::newRow("a pipe") << dir_.filePath(QStringLiteral("канал"))
                            << "это не обычный файл (канал или устройство)";
    QTest::newRow("nothing") << dir_.filePath(QStringLiteral("нет.tsv")) << "такого файла нет";
}

// The pipe is created anew for every row of the table. After the first time mkfifo fails because
// it exists, and the result is ignored for that reason. Opening a pipe without a writer would
// block and /dev/zero has no end, so ReadLotFile must look at the kind of file before it reads.
void TestLots::thingsThatAreNoFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    ::mkfifo(QFile::encodeName(dir_.filePath(QStringLiteral("канал"))).constData(), 0600);
    const LotParse parse = ReadLotFile(path); // never waits on a pipe, never reads a device
    QCOMPARE(parse.error, error);
    QCOMPARE(LotErrorText(path, parse),
             QStringLiteral("Не удаётся открыть партию «%1»: %2").arg(path, error));
}

// Runs the tests with an event loop but without a display, which is enough for the delayed
// snapshot of Autosave. The class is defined in this source file, so its moc output has to be
// included below.
QTEST_GUILESS_MAIN(TestLots)
#include "tst_lots.moc"
