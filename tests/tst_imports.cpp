// Logs from files: the production file's and the list's readers on the files' kinds and faults,
// the species named in other languages, and the placing of logs by the tally's rule.

#include <sys/stat.h>

#include <QBuffer>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include "common/errors.h"
#include "common/messages.h"
#include "imports/columnprofiles.h"
#include "imports/importfile.h"
#include "imports/importplan.h"
#include "imports/loglist.h"
#include "imports/productionfile.h"
#include "imports/speciesnames.h"
#include "lotrules/lotrecount.h"
#include "lotrules/materiallists.h"

namespace {

// Tests the import of measured logs, from the bytes of a file to the rows of a lot. The reading
// tests build their input in memory, pass it to the production file's reader or the list's, and
// compare group, length, diameter, pieces and error. The tests that need a real path write into a
// QTemporaryDir of their own, so no test depends on another's files. The last test skips reading:
// it plans hand-made logs against the shipped tables, adds them to a lot, then saves and reopens
// it. Species is the reference list whose order turns a matched index back into a name.
const QStringList Species = {u"Сосна"_qs, u"Ель"_qs,    u"Лиственница"_qs, u"Кедр"_qs,  u"Пихта"_qs,
                             u"Дуб"_qs,   u"Берёза"_qs, u"Бук"_qs,         u"Осина"_qs, u"Липа"_qs,
                             u"Ясень"_qs, u"Клён"_qs,   u"Граб"_qs,        u"Ольха"_qs};

// A production file of one stem per (group, top ub mm or -1 for none, length cm) given.
QByteArray ProductionFile(const QList<std::tuple<QString, int, int>> &logs,
                          const QByteArray &units = R"(diameterUnit="mm" lengthUnit="cm")",
                          bool harvestDates = true)
{
    // The units go as they stand into the root tag, so a caller passes whole attributes. Line
    // breaks matter as well: four lines come before the groups, then each group and each stem has
    // one line, and three lines close the file. The check of a log's line number in
    // productionFileReadInParts counts on this.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<HarvestedProduction " + units +
                     " xmlns=\"urn:skogforsk:stanford2010\">\n<HarvestedProductionHeader>"
                     "<CreationDate>2024-11-19T08:00:00+01:00</CreationDate>"
                     "</HarvestedProductionHeader>\n<Machine>\n";
    // Groups are collected in the order they first appear and without repeats, so a group's key is
    // its place plus one. For Furu, GRAN, Furu the keys are Furu 1 and GRAN 2, and the third stem
    // refers to key 1 again.
    QStringList groups;
    for (const auto &[group, top, length] : logs)
        if (!groups.contains(group))
            groups.append(group);
    for (int g = 0; g < groups.size(); ++g)
        xml += "<SpeciesGroupDefinition><SpeciesGroupName>" + groups[g].toUtf8() +
               "</SpeciesGroupName><SpeciesGroupKey>" + QByteArray::number(g + 1) +
               "</SpeciesGroupKey></SpeciesGroupDefinition>\n";
    // Each tuple becomes a stem with a single log, so the count of logs to expect is the count of
    // tuples.
    for (const auto &[group, top, length] : logs) {
        xml += "<Stem><SpeciesGroupKey>" + QByteArray::number(groups.indexOf(group) + 1) +
               "</SpeciesGroupKey>";
        if (harvestDates)
            xml += "<HarvestDate>2024-11-18T10:15:00+03:00</HarvestDate>";
        // The over-bark diameter is a decoy: it comes first and is 999 in every log, so a reader
        // that took the first diameter, or fell back on this one, would show at once in the
        // results.
        xml += "<MultiTreeProcessedStem><Log><LogMeasurement>"
               "<LogDiameter logDiameterCategory=\"Top ob\">999</LogDiameter>";
        // Only a negative top drops the element; 0 would still be written as a diameter of 0.
        if (top >= 0)
            xml += "<LogDiameter logDiameterCategory=\"Top ub\">" + QByteArray::number(top) +
                   "</LogDiameter>";
        xml += "<LogLength>" + QByteArray::number(length) +
               "</LogLength></LogMeasurement></Log></MultiTreeProcessedStem></Stem>\n";
    }
    // The closing stem is felled but not processed and holds no log. It must add nothing to the
    // result, though its group key is a valid one whenever a tuple was given.
    return xml + "<Stem><SpeciesGroupKey>1</SpeciesGroupKey><SingleTreeFelledStem/></Stem>\n"
                 "</Machine>\n</HarvestedProduction>\n";
}

// Chooses the reader by content alone, as there is no file name here: bytes that look like a
// production file go to its reader, and all others are taken as a list whose layout is guessed
// from the same bytes. So a fault row also tests which reader its bytes are sent to.
MeasuredLogs ReadBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    // The data is set before the open, because QBuffer ignores setData while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (LooksLikeProductionFile(bytes))
        return ReadProductionFile(buffer);
    return ReadLogList(buffer, GuessLogListLayout(bytes));
}

} // namespace

// QtTest runs the private slots in the order declared. A slot whose name ends in _data is not a
// test itself: it fills the table of rows for the slot of the same name, which then runs once per
// row.
class TestImports : public QObject {
    Q_OBJECT
  private slots:
    void speciesNamedInOtherLanguages_data();
    void speciesNamedInOtherLanguages();
    void productionFileLogs();
    void productionFileFaults_data();
    void productionFileFaults();
    void notRegularFilesAreRefused();
    void productionFileReadInParts_data();
    void productionFileReadInParts();
    void aPartThatFailsRefusesTheFile();
    void columnsNamed_data();
    void columnsNamed();
    void columnsRememberedByTheHeading();
    void logLists_data();
    void logLists();
    void placedByTheTallysRule();
};

void TestImports::speciesNamedInOtherLanguages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("species");
    // Covers letter case, letters with and without their marks (Bjørk and Bjork, береза for
    // Берёза) and several languages. An empty species means no match: furuskog begins with furu,
    // yet must not be taken for pine, so a match on the beginning alone would fail here.
    const QList<std::pair<const char *, const char *>> cases = {
        {"Furu", "Сосна"},         {"FURU", "Сосна"},
        {"mänty", "Сосна"},        {"Kiefer", "Сосна"},
        {"tall", "Сосна"},         {"GRAN", "Ель"},
        {"kuusi", "Ель"},          {"Fichte", "Ель"},
        {"Bjørk", "Берёза"},       {"BJÖRK", "Берёза"},
        {"Bjork", "Берёза"},       {"береза", "Берёза"},
        {"koivu", "Берёза"},       {"osp", "Осина"},
        {"Espe", "Осина"},         {"haapa", "Осина"},
        {"lärk", "Лиственница"},   {"Lerk", "Лиственница"},
        {"Lärche", "Лиственница"}, {"клен", "Клён"},
        {"al", "Ольха"},           {"LAUV", ""},
        {"Biovirke", ""},          {"Andre", ""},
        {"furuskog", ""},          {"", ""},
    };
    for (const auto &[name, species] : cases)
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(species);
}

void TestImports::speciesNamedInOtherLanguages()
{
    QFETCH(QString, name);
    QFETCH(QString, species);
    // QList::value gives an empty string for an index outside the list, so a name with no match
    // compares equal to the empty species of its row, with no branch for it.
    QCOMPARE(Species.value(SpeciesNamed(Species, name)), species);
}

void TestImports::productionFileLogs()
{
    // Every log of a processed stem, its species group's name, its top diameter under bark to
    // the millimetre, its length, the stem's time; felled stems give none.
    const MeasuredLogs read = ReadBytes(
        ProductionFile({{u"Furu"_qs, 201, 554}, {u"GRAN"_qs, -1, 430}, {u"Furu"_qs, 165, 612}}));
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.logs.size(), 3);
    QCOMPARE(read.logs[0].group, u"Furu"_qs);
    // Diameters are held in hundredths of a centimetre: 201 mm is 20.1 cm, so 2010.
    QCOMPARE(read.logs[0].hundredths, 2010);
    QCOMPARE(read.logs[0].lengthCm, 554.0);
    QCOMPARE(read.logs[1].group, u"GRAN"_qs);
    // A log without an under-bark diameter is still returned, with 0 in its place. It is the
    // planning that leaves it out later, as placedByTheTallysRule shows.
    QCOMPARE(read.logs[1].hundredths, 0); // no "Top ub"
    QCOMPARE(read.logs[2].hundredths, 1650);
    QVERIFY(read.logs[0].line > 0);
    const LogTime harvested = *ParseLogTime(u"2024-11-18T10:15:00+03:00");
    QCOMPARE(*read.logs[0].time, harvested);

    // Without harvest dates the file's creation time; centimetres as the unit, kept to 0.1 cm.
    const MeasuredLogs inCm = ReadBytes(
        ProductionFile({{u"Furu"_qs, 20, 554}}, R"(diameterUnit="cm" lengthUnit="m")", false));
    // The same bare numbers now mean other sizes: 20 in centimetres gives 2000 hundredths, and 554
    // in metres gives 55400 cm. Both come out wrong if a reader ignores the unit attributes.
    QVERIFY2(inCm.ok(), qPrintable(inCm.error));
    QCOMPARE(inCm.logs[0].hundredths, 2000);
    QCOMPARE(inCm.logs[0].lengthCm, 55400.0);
    QCOMPARE(*inCm.logs[0].time, *ParseLogTime(u"2024-11-19T08:00:00+01:00"));
}

void TestImports::productionFileFaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // Three of the rows are this one sound file with a single change, so the error can come only
    // from that change.
    const QByteArray good = ProductionFile({{u"Furu"_qs, 201, 554}});
    QTest::newRow("cut short") << good.left(good.size() / 2) << u"файл повреждён (XML)"_qs;
    QTest::newRow("another namespace")
        << QByteArray(good).replace("urn:skogforsk:stanford2010", "urn:other")
        << u"это не файл производства харвестера StanForD 2010"_qs;
    QTest::newRow("another XML") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>")
                                 << u"корневой элемент «html»"_qs;
    QTest::newRow("unknown unit") << QByteArray(good).replace("diameterUnit=\"mm\"",
                                                              "diameterUnit=\"inch\"")
                                  << u"единица диаметра «inch» не поддерживается"_qs;
    // The zero byte is appended as a char because a string literal passed to QByteArray would end
    // at it.
    QTest::newRow("binary text") << QByteArray("Порода;Длина\n").append('\0').append("\1\2")
                                 << u"это не текст"_qs;
    QTest::newRow("no columns") << QByteArray("Сорт;Цена\nпервый;100\n")
                                << u"не найдены столбцы породы, длины и диаметра"_qs;
}

void TestImports::productionFileFaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const MeasuredLogs read = ReadBytes(bytes);
    // A refused file must give no logs at all, even when the fault lies after logs that could be
    // read. The error is matched by a fragment, as the whole message may say more.
    QVERIFY(!read.ok());
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
    QVERIFY(read.logs.isEmpty());
}

void TestImports::notRegularFilesAreRefused()
{
    // A pipe would block the open: refused before it; a folder likewise.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"pipe.hpr"_qs);
    // The pipe is made with the POSIX call, its path first put into the file system's encoding. It
    // has no writer, so a plain open for reading would wait without end and hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(ReadMeasuredLogs(fifo).error.contains(u"не обычный файл"_qs));
    QVERIFY(ReadMeasuredLogs(dir.path()).error.contains(u"папка"_qs));
    QVERIFY(ReadMeasuredLogs(dir.filePath(u"нет.csv"_qs)).error.contains(u"файла нет"_qs));
}

void TestImports::productionFileReadInParts_data()
{
    // Each file is also read whole, without the parts: what the parts give must be the same.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("logs"); // -1: an error
    QList<std::tuple<QString, int, int>> stems;
    // Every log has its own size, so one lost, doubled or out of order between parts shows up in
    // the comparison. Log 0 is 150 mm by 400 cm and GRAN, the last is 449 mm by 699 cm and Furu.
    for (int i = 0; i < 300; ++i)
        stems.append({i % 3 ? u"Furu"_qs : u"GRAN"_qs, 150 + i, 400 + i});
    const QByteArray file = ProductionFile(stems);
    // Without this end tag the XML stays sound through all the stems and breaks only at the root's
    // end tag, on the last line.
    const QByteArray cut = QByteArray(file).replace("</Machine>", "");
    QTest::newRow("stems split among parts") << file << 300;
    QTest::newRow("a stem's tag in a comment where a part begins")
        << QByteArray(file).replace("<Stem>", "<!-- <Stem> --><Stem>") << 300;
    // The added group stands after the last stem and has key 3. GRAN and Furu already hold 1 and
    // 2, so the logs must keep the groups they had.
    QTest::newRow("the species groups after the stems")
        << QByteArray(file).replace("</Machine>", "<SpeciesGroupDefinition><SpeciesGroupName>"
                                                  "Bjørk</SpeciesGroupName><SpeciesGroupKey>3"
                                                  "</SpeciesGroupKey></SpeciesGroupDefinition>"
                                                  "</Machine>")
        << 300;
    // The order of the replacements matters: every opening bracket first gets the prefix, then the
    // ones that belong to end tags and to the XML declaration are put right, so that </Log>
    // becomes </s:Log> by way of <s:/Log>.
    QTest::newRow("names with a prefix") << QByteArray(file)
                                                .replace("xmlns=", "xmlns:s=")
                                                .replace("<", "<s:")
                                                .replace("<s:/", "</s:")
                                                .replace("<s:?", "<?")
                                                .replace("<s:!", "<!")
                                         << 300;
    // The prefix is declared on the Log element itself and bound to the same namespace as the
    // default one, so both spellings name the same element. A search for the plain text of the tag
    // would miss these logs.
    QTest::newRow("logs with a prefix inside")
        << QByteArray(file)
               .replace("<Log>", "<s:Log xmlns:s=\"urn:skogforsk:stanford2010\">")
               .replace("</Log>", "</s:Log>")
        << 300;
    QTest::newRow("a fault in the last part") << cut << -1;
    QTest::newRow("something after the end") << file + "<Stem/>" << -1;
}

void TestImports::productionFileReadInParts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, logs);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.hpr"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const MeasuredLogs whole = ReadProductionFile(file);
    const MeasuredLogs inParts = ReadProductionFile(path, {}, {4, 1000, {}});
    // The reading in parts must report the same message and the same line as the whole reading, so
    // a line number found inside a part has to be counted from the start of the file. For the
    // faulty rows this is the real check, since both lists of logs are empty.
    QCOMPARE(inParts.error, whole.error);
    QCOMPARE(inParts.errorLine, whole.errorLine);
    QCOMPARE(inParts.logs.size(), logs < 0 ? 0 : logs);
    // QCOMPARE leaves the function when it fails, so the loop below can index both lists by the
    // size of one.
    QCOMPARE(whole.logs.size(), inParts.logs.size());
    for (qsizetype i = 0; i < whole.logs.size(); ++i) {
        const MeasuredLog &a = whole.logs.at(i), &b = inParts.logs.at(i);
        QCOMPARE(b.group, a.group);
        QCOMPARE(b.hundredths, a.hundredths);
        QCOMPARE(b.lengthCm, a.lengthCm);
        QCOMPARE(b.time, a.time);
        QCOMPARE(b.line, a.line);
    }
    if (logs > 0) {
        QCOMPARE(whole.logs.constLast().hundredths, 4490);
        QCOMPARE(whole.logs.constLast().line, static_cast<int>(bytes.count('\n')) - 3);
    }
    // Cancelled while the parts are read: nothing.
    const MeasuredLogs cancelled =
        ReadProductionFile(path, [](qint64) { return false; }, {4, 1000, {}});
    QVERIFY(cancelled.cancelled && cancelled.logs.isEmpty());
}

void TestImports::aPartThatFailsRefusesTheFile()
{
    QList<std::tuple<QString, int, int>> stems;
    for (int i = 0; i < 300; ++i)
        stems.append({u"Furu"_qs, 150 + i, 400 + i});
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.hpr"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ProductionFile(stems));
    file.close();

    // The memory runs out on a part's own thread, or on the calling one: the file is refused
    // with the reason, and the program goes on.
    for (qsizetype failing : {0, 2}) {
        // The hook is called with the index of a part, and throwing from it stands in for memory
        // running out at that point. The part to fail is captured by value, so each round has its
        // own.
        ProductionFileParts parts{4, 1000, {}};
        parts.beforePart = [failing](qsizetype part) {
            if (part == failing)
                throw std::bad_alloc();
        };
        const MeasuredLogs read = ReadProductionFile(path, {}, parts);
        // Running out of memory is reported as an error and not as a cancelling, and the logs of
        // the parts that did succeed are dropped with the rest.
        QCOMPARE(read.error, u"файл не прочитан: не хватило памяти"_qs);
        QVERIFY(!read.cancelled);
        QVERIFY(read.logs.isEmpty());
    }
    // What the caller's progress raises goes back to it, once every part has stopped.
    QVERIFY_THROWS_EXCEPTION(
        Error,
        ReadProductionFile(path, [](qint64) -> bool { throw Error(u"стоп"_qs); }, {4, 1000, {}}));
}

void TestImports::columnsNamed_data()
{
    QTest::addColumn<QString>("named");
    // The expected indexes count from 0 in the order species, length, diameter, pieces, while the
    // user's numbers count from 1. So 2,1,3 gives 1, 0, 2, and -1 for the pieces column, which may
    // be left out.
    QTest::addColumn<QList<int>>("columns"); // empty: refused
    QTest::addColumn<QString>("why");
    QTest::newRow("by number") << u"2,1,3"_qs << QList<int>{1, 0, 2, -1} << QString();
    QTest::newRow("by heading, blanks and case aside")
        << u" дерево ,МЕТРЫ,Толщина,Сколько"_qs << QList<int>{0, 1, 2, 3} << QString();
    QTest::newRow("a column the list has not")
        << u"1,2,Диаметр"_qs << QList<int>{}
        << u"--columns: столбца «Диаметр» в списке нет (Дерево, Метры, Толщина, Сколько)"_qs;
    QTest::newRow("beyond the last") << u"1,2,5"_qs << QList<int>{}
                                     << u"--columns: столбца «5» в списке нет (Дерево, Метры, "
                                        "Толщина, Сколько)"_qs;
    QTest::newRow("twice") << u"1,2,1"_qs << QList<int>{}
                           << u"--columns: столбец «1» назван дважды"_qs;
    QTest::newRow("too few") << u"1,2"_qs << QList<int>{}
                             << u"--columns «1,2»: пишется порода,длина,диаметр[,кол-во] — "
                                "номера столбцов или их заголовки"_qs;
}

void TestImports::columnsNamed()
{
    QFETCH(QString, named);
    QFETCH(QList<int>, columns);
    QFETCH(QString, why);
    // The first line is recognised as a heading, but its words do not settle the columns needed,
    // so the layout stays incomplete. This is the case in which the user has to name the columns.
    const LogListLayout guessed =
        GuessLogListLayout("Дерево;Метры;Толщина;Сколько\nСосна;4,1;24,3;2\n");
    QVERIFY(guessed.heading && !guessed.complete());
    QString said;
    const std::optional<LogListLayout> layout = LayoutWithColumns(guessed, named, &said);
    // The reason is compared in the accepted rows too, where it must stay empty.
    QCOMPARE(said, why);
    QCOMPARE(layout.has_value(), !columns.isEmpty());
    if (layout)
        QCOMPARE(QList<int>(layout->columns.begin(), layout->columns.end()), columns);
}

void TestImports::columnsRememberedByTheHeading()
{
    QTemporaryDir dir;
    // The settings live in a file inside the temporary folder, apart from the user's own. The
    // folder is declared first so that it goes last: QSettings may still write to its file when it
    // is destroyed.
    QSettings settings(dir.filePath(u"derbal.conf"_qs), QSettings::IniFormat);
    ColumnProfiles profiles(settings);
    const LogListLayout guessed =
        GuessLogListLayout("Дерево;Метры;Толщина;Сколько\nСосна;4,1;24,3;2\n");
    QCOMPARE(profiles.applied(guessed).columns, guessed.columns); // nothing remembered yet
    // The choice is stored under the heading line that the layout carries. The reason for a
    // refusal is not wanted here, so a null pointer is passed for it.
    profiles.remember(*LayoutWithColumns(guessed, u"1,2,3"_qs, nullptr));
    QCOMPARE(profiles.applied(guessed).columns, (std::array<int, ListColumnCount>{0, 1, 2, -1}));
    // Another heading line has its own; a list without one has none.
    const LogListLayout other = GuessLogListLayout("Дерево;Метры;Толщина\nСосна;4,1;24,3\n");
    // This heading differs only by the missing last column, and that is enough for the remembered
    // choice not to apply.
    QCOMPARE(profiles.applied(other).columns, other.columns);
    const LogListLayout bare = GuessLogListLayout("Сосна;4,1;24,3\n");
    QCOMPARE(profiles.applied(bare).columns, bare.columns);
}

void TestImports::logLists_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("logs"); // group length-cm hundredths pieces
    // The heading puts the columns in an unusual order, so they must be found by name. Lengths in
    // metres become centimetres and diameters hundredths: 6,0 gives 600 and 24,3 gives 2430.
    QTest::newRow("heading, semicolons, decimal commas, windows-1251")
        << QByteArray(QStringEncoder("windows-1251")(u"Кол-во;Порода;Диаметр, см;Длина, м\r\n"
                                                     "2;Сосна;24,3;6,0\r\n1;Ель;16;4\r\n"_qs))
        << QStringList{u"Сосна 600 2430 2"_qs, u"Ель 400 1600 1"_qs};
    // With no heading the columns are taken as species, length, diameter, and each line counts as
    // one piece. The blank line between the two logs gives no log and no error.
    QTest::newRow("no heading, tabs, UTF-8 with a byte order mark")
        << QByteArray("\xEF\xBB\xBF"
                      "Берёза\t5.5\t30.25\n\nОсина\t4\t18\n")
        << QStringList{u"Берёза 550 3025 1"_qs, u"Осина 400 1800 1"_qs};
    QTest::newRow("English heading, commas, quoted texts")
        << QByteArray("\"Species\",\"Length\",\"Diameter\",\"Pieces\"\n\"Spruce\",4.5,22.1,3\n")
        << QStringList{u"Spruce 450 2210 3"_qs};
    // A cell that is not a number does not refuse the list: the log is kept with length 0.
    QTest::newRow("a number not read") << QByteArray("Порода;Длина;Диаметр\nСосна;шесть;24\n")
                                       << QStringList{u"Сосна 0 2400 1"_qs};
}

void TestImports::logLists()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, logs);
    const MeasuredLogs read = ReadBytes(bytes);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QStringList got;
    for (const MeasuredLog &log : read.logs)
        got.append(QStringLiteral("%1 %2 %3 %4")
                       .arg(log.group)
                       .arg(log.lengthCm)
                       .arg(log.hundredths)
                       .arg(log.pieces));
    QCOMPARE(got, logs);
}

void TestImports::placedByTheTallysRule()
{
    // With the shipped roundwood tables: 554 cm is 5.5 m, less an allowance of 10 cm 5.4 m; an
    // imported 16.5 cm is class 16 as the tally's "16.5"; what no row takes is left out and said.
    SilentBoxes boxes;
    MaterialLists lists(TableFolder(QStringLiteral(DERBAL_SHIPPED_TABLES)), boxes);
    lists.loadSpecies();
    lists.setMaterial(Material::Roundwood);
    lists.loadMaterial(Material::Roundwood);
    // The import tables are taken from the lists, so the species and the roundwood material are
    // loaded before this.
    const ImportTables tables = ImportTablesOf(lists);
    // No time is set, so the plan has to fall back on the time passed to it. The line is 7 in
    // every log, to check that it is carried over to the logs left out.
    const auto log = [](const char *group, double cm, int hundredths) {
        MeasuredLog made;
        made.group = QString::fromUtf8(group);
        made.lengthCm = cm;
        made.hundredths = hundredths;
        made.line = 7;
        return made;
    };
    // Of the seven logs only the first and the fifth find a place; the others each fail for a
    // different reason. The fifth, at 950 cm, sits exactly on the upper limit of 9.5 m and must
    // still be taken.
    const QList<MeasuredLog> logs = {log("Furu", 554, 1650),   log("GRAN", 554, 0),
                                     log("Furu", 10000, 2000), log("Furu", 90, 2000),
                                     log("Furu", 950, 2000),   log("LAUV", 400, 2000),
                                     log("Furu", 400, 100000)};
    const LogTime now{1766000000, 10800};
    ImportPlan plan = PlanImport(logs, tables, {}, now);
    QCOMPARE(plan.logs.size(), 2);
    QCOMPARE(plan.logs[0].species.text(), u"Сосна"_qs);
    QCOMPARE(plan.logs[0].length.text(), u"5.5"_qs);
    QCOMPARE(plan.logs[0].diameter.text().toInt(), RoundwoodDiameterClass(1650));
    QCOMPARE(plan.logs[0].hundredths, 1650);
    QCOMPARE(plan.logs[0].time, now.seconds);
    QCOMPARE(plan.logs[1].length.text(), u"9.5"_qs);
    QCOMPARE(plan.unmatchedGroups, QStringList{u"LAUV"_qs});
    // The reasons stand in the order in which the logs first met them, each with its count.
    QCOMPARE(plan.leftOutSummary(),
             u"нет диаметра вершины под корой: 1 бревно; длиннее 9.5 м: 1 бревно; короче 1.0 м: "
             "1 бревно; порода «LAUV» не выбрана: 1 бревно; диаметр вне таблицы: 1 бревно"_qs);
    QCOMPARE(plan.leftOut.size(), 5);
    QCOMPARE(plan.leftOut[0].line, 7);

    ImportChoices choices;
    choices.allowanceCm = 10;
    // The group is keyed in lower case while the logs say LAUV, so the lookup must not depend on
    // case.
    choices.speciesOfGroup.insert(u"lauv"_qs, 8); // Осина
    plan = PlanImport(logs, tables, choices, now);
    // The allowance comes off every length: 554 less 10 is 544, hence 5.4. The logs of 10000 and
    // 90 cm stay out of range, and the LAUV log is now placed as the third.
    QCOMPARE(plan.logs.size(), 3);
    QCOMPARE(plan.logs[0].length.text(), u"5.4"_qs);
    QCOMPARE(plan.logs[2].species.text(), u"Осина"_qs);
    QVERIFY(plan.unmatchedGroups.isEmpty());

    // Into a lot: the logs' pieces in the rows of their keys, a new row for a new key.
    Lot lot;
    AddLogsToLot(lot, plan.logs);
    AddLogsToLot(lot, plan.logs);
    // The same plan is added twice, so the second time meets only known keys: still three rows,
    // each with a doubled count, while the list of single logs grows to six.
    QCOMPARE(lot.rows.size(), 3);
    QCOMPARE(lot.rows[0].count, 2);
    QCOMPARE(lot.logs.size(), 6);
    // Saved, the lot opens again as the same lot.
    QVERIFY(RecountLot(lot, lists.folder(), tables.species).taken());
    QTemporaryDir dir;
    SaveLotFile(dir.filePath(u"импорт.tsv"_qs), lot);
    LotParse opened = ReadLotFile(dir.filePath(u"импорт.tsv"_qs));
    QVERIFY2(opened.ok(), qPrintable(opened.error));
    // The reopened lot goes through the same recount, with the same tables, as the first did
    // before it was saved, so the two are compared in the same state.
    QVERIFY(RecountLot(opened.lot, lists.folder(), tables.species).taken());
    QCOMPARE(opened.lot, lot);
}

// The tests need an event-loop application but no windows, so this main runs without a display.
// The moc file is included below because the class with Q_OBJECT is defined in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TestImports)
#include "tst_imports.moc"
