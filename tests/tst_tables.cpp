// Table files: paths and catalogues, cutting lines into cells, and the pick-list loaders, on
// small windows-1251 fixtures in a temporary directory.

#include <QTemporaryDir>
#include <QtTest>

#include "common/errors.h"
#include "recordingboxes.h"
#include "tablefixture.h"
#include "tables/loaders.h"
#include "tables/tablebasis.h"
#include "tables/tablefile.h"
#include "tables/tablefolder.h"
#include "tables/tablerow.h"

namespace {

// SplitTableRow() returns the index of the last cell it filled, not a count, so the loop includes
// it. Entries of the array past that index are not looked at.
QStringList cellsOf(const QString &line)
{
    RowCellArray split;
    const int last = SplitTableRow(line, split);
    QStringList cells;
    for (int i = 0; i <= last; ++i)
        cells.append(split[i]);
    return cells;
}

// Runs a loader and tells whether it ended the action silently.
template <class Work> bool aborts(Work &&work)
{
    // Catches the silent ending alone; another exception type passes through and fails the test
    // instead of being taken for an ordinary abort.
    try {
        work();
    } catch (const ActionAborted &) {
        return true;
    }
    return false;
}

} // namespace

// The members depend on their order: notices_ is built on boxes_, so boxes_ must be declared
// before it. The directory and the notices live as long as the test object, so init() has to clear
// what earlier tests left in them.
class TestTables : public QObject {
    Q_OBJECT
  private slots:
    void init();

    void splitTableRow_data();
    void splitTableRow();
    void rowKey();

    void fixedPaths();
    void catalogues_data();
    void catalogues();
    void directoryCountsAsMissing();

    void readsWindows1251AndLineEnds();
    void binaryJunkIsHarmless();

    void speciesList();
    void speciesListMissing();

    void lengthList_data();
    void lengthList();
    void diameterList();
    void diameterKeys_data();
    void diameterKeys();
    void categoryRow_data();
    void categoryRow();
    void missingTableEndsTheAction_data();
    void missingTableEndsTheAction();

    void basisOfTheTables_data();
    void basisOfTheTables();

  private:
    // An empty name gives the path of the table directory itself; catalogues() relies on this for
    // numbers that have no file.
    QString tab(const QString &name) const { return folder_.filePath(name); }
    QString speciesListPath() const { return folder_.speciesListPath(); }
    QTemporaryDir dir_;
    TableFolder folder_;
    RecordingBoxes boxes_;
    TableNotices notices_{boxes_};
};

// Runs before every test and every data row, and leaves an existing but empty table folder.
void TestTables::init()
{
    QVERIFY(dir_.isValid());
    folder_ = TableFolder::besideProgram(dir_.path());
    QDir(folder_.path()).removeRecursively();
    QDir().mkpath(folder_.path());
    // The notices remember which files have been reported for bad keys, and the tests use the same
    // names again, such as v.tab. Without this call a message expected by one test could be held
    // back because of an earlier one.
    notices_.forgetBadKeys();
    boxes_.clear();
}

void TestTables::splitTableRow_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    const QString no = NoValue;
    // The first field is the row's key and is not among the cells.
    QTest::newRow("three cells") << "24\t0.12\t0.15\t0.19" << QStringList{"0.12", "0.15", "0.19"};
    QTest::newRow("empty cell in the middle")
        << "24\t0.12\t\t0.19" << QStringList{"0.12", no, "0.19"};
    // A tab at the end closes the cell before it and opens no new one. A second tab closes an
    // empty cell, so two tabs after 0.12 give 0.12 and one cell without a value.
    QTest::newRow("closing tab adds no cell") << "24\t0.12\t0.15\t" << QStringList{"0.12", "0.15"};
    QTest::newRow("two closing tabs") << "24\t0.12\t\t" << QStringList{"0.12", no};
    // A row has at least one cell even when nothing follows the key; both forms give a single cell
    // without a value.
    QTest::newRow("key and tab") << "24\t" << QStringList{no};
    QTest::newRow("key alone") << "24" << QStringList{no};
    QTest::newRow("cell cut to 10 characters") << "24\t0.123456789012" << QStringList{"0.12345678"};
    // Five Cyrillic letters and five digits are left of the thirteen characters, so letters
    // outside ASCII count as one each.
    QTest::newRow("characters, not bytes") << "Д\tДлина12345678" << QStringList{"Длина12345"};
    QTest::newRow("line starting with a tab") << "\t0.5" << QStringList{"0.5"};

    QStringList many;
    QString line = QStringLiteral("24");
    // Sixty cells numbered 0 to 59 go in and the first MaxRowCells are expected back. The rest are
    // dropped without an error.
    for (int i = 0; i < 60; ++i) {
        line += u'\t' + QString::number(i);
        if (i < MaxRowCells)
            many.append(QString::number(i));
    }
    QTest::newRow("only the first 51 cells") << line << many;
    // The characters past the tenth are thrown away up to the next tab; they do not spill into the
    // following cell, which is still "1".
    QTest::newRow("over-long field")
        << "24\t" + QString(1000, u'7') + "\t1" << QStringList{QString(10, u'7'), "1"};
}

void TestTables::splitTableRow()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QCOMPARE(cellsOf(line), cells);
}

// The key is taken as it stands: a leading blank is kept, a line that starts with a tab has an
// empty key, and a key that is too long is cut to MaxFieldLength.
void TestTables::rowKey()
{
    QCOMPARE(RowKey(QStringLiteral("24\t0.1")), QStringLiteral("24"));
    QCOMPARE(RowKey(QStringLiteral(" 24")), QStringLiteral(" 24"));
    QCOMPARE(RowKey(QStringLiteral("\t0.1")), QString());
    QCOMPARE(RowKey(QString(300, u'1')).size(), MaxFieldLength);
}

void TestTables::fixedPaths()
{
    const TableFolder folder = TableFolder::besideProgram(QStringLiteral("/opt/derbal"));
    // The folder path ends with a slash, so file names can be appended to it directly.
    QCOMPARE(folder.path(), QStringLiteral("/opt/derbal/tab/"));
    QCOMPARE(folder.materialTablePath(Material::Roundwood),
             QStringLiteral("/opt/derbal/tab/vkrug.tab"));
    QCOMPARE(folder.materialTablePath(Material::Poles),
             QStringLiteral("/opt/derbal/tab/vgerd.tab"));
    QCOMPARE(folder.speciesListPath(), QStringLiteral("/opt/derbal/tab/porods.tab"));
    QCOMPARE(folder.materialTablePath(Material::SmallWood),
             QStringLiteral("/opt/derbal/tab/vmelk.tab"));
    QCOMPARE(folder.materialTablePath(Material::Firewood),
             QStringLiteral("/opt/derbal/tab/td.tab"));
    // Whips have no single volume table, hence the empty path; their tables are looked up by
    // species number, as catalogues() shows.
    QCOMPARE(folder.materialTablePath(Material::Whips), QString());
    // The constructor takes the table directory itself, while besideProgram() takes the program's
    // directory and adds "tab" to it.
    QCOMPARE(TableFolder(QStringLiteral("/opt/tab")).path(), QStringLiteral("/opt/tab/"));
}

// The two catalogues differ in length: category tables exist for species 1 to 10, volume tables
// for 1 to 14. The rows try both ends and the first number outside each, so 11 has a volume table
// but no category table.
void TestTables::catalogues_data()
{
    QTest::addColumn<bool>("category");
    QTest::addColumn<int>("species");
    QTest::addColumn<QString>("file"); // empty: no file name for that number

    QTest::newRow("category 1") << true << 1 << "sr.tab";
    QTest::newRow("category 8") << true << 8 << "brr.tab";
    QTest::newRow("category 10") << true << 10 << "lpr.tab";
    QTest::newRow("category 0") << true << 0 << "";
    QTest::newRow("category 11") << true << 11 << "";
    QTest::newRow("category -1") << true << -1 << "";
    QTest::newRow("volume 1") << false << 1 << "sv.tab";
    QTest::newRow("volume 10") << false << 10 << "lpv.tab";
    QTest::newRow("volume 11") << false << 11 << "av.tab";
    QTest::newRow("volume 14") << false << 14 << "olv.tab";
    QTest::newRow("volume 15") << false << 15 << "";
    QTest::newRow("volume 0") << false << 0 << "";
}

void TestTables::catalogues()
{
    QFETCH(bool, category);
    QFETCH(int, species);
    QFETCH(QString, file);
    RecordingBoxes &boxes = boxes_;
    // Both look-ups take the box recorder as an argument, so one body can test either catalogue.
    auto lookUp = [&] {
        return category ? folder_.categoryTablePath(species, boxes)
                        : folder_.volumeTablePath(species, boxes);
    };

    // Missing: the message names the path (the table directory when there is no file name).
    QCOMPARE(lookUp(), QString());
    // init() has left the folder empty, so this first look-up must fail even for a valid number.
    // It returns an empty path and shows one plain message.
    QCOMPARE(boxes.texts(), QStringList{"plain:Не найден файл: " + tab(file)});

    if (file.isEmpty())
        return;
    // Forgets the message of the first look-up, so that the last check speaks for the successful
    // one alone.
    boxes.clear();
    WriteTableFile(tab(file), QStringLiteral("Д\t1\n"));
    QCOMPARE(lookUp(), tab(file));
    QVERIFY(boxes.boxes.isEmpty());
}

// Creates a directory under a table's name. A bare test for existence would accept it, so the
// look-up has to ask for a file, and reading it must fail as well.
void TestTables::directoryCountsAsMissing()
{
    RecordingBoxes &boxes = boxes_;
    QDir().mkpath(tab(QStringLiteral("sr.tab")));
    QCOMPARE(folder_.categoryTablePath(1, boxes), QString());
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(!ReadTextFileLines(tab(QStringLiteral("sr.tab")), TextFileKind::Table).ok());
}

void TestTables::readsWindows1251AndLineEnds()
{
    // CR LF and LF mixed, a lone CR kept inside its line, a Ctrl-Z ending the data, empty lines.
    WriteRawFile(tab(QStringLiteral("t.tab")), QByteArray("\xc4\t4\r\n24\t0.1\n\n26\t0.2\rx\r\n\x1a"
                                                          "28\t0.3\r\n"));
    const TextFileLines table =
        ReadTextFileLines(tab(QStringLiteral("t.tab")), TextFileKind::Table);
    QVERIFY(table.ok());
    QCOMPARE(table.lines, (QStringList{"Д\t4", "24\t0.1", "26\t0.2\rx"}));
    QCOMPARE(table.numbers, (QList<int>{1, 2, 4}));

    // The species list keeps its lines whole, tabs included, and every inner empty line.
    WriteRawFile(speciesListPath(),
                 QByteArray("\xd1\xee\xf1\xed\xe0\r\n\r\n\xc5\xeb\xfc\t2\r\n\r\n"));
    const TextFileLines species = ReadTextFileLines(speciesListPath(), TextFileKind::SpeciesList);
    // The empty line between the names is kept because its place counts as a species number; the
    // empty line at the end of the file is dropped.
    QCOMPARE(species.lines, (QStringList{"Сосна", "", "Ель\t2"}));

    // Without a decoder for the code page nothing is read in silence.
    const TextFileLines undecodable =
        ReadTextFileLines(speciesListPath(), TextFileKind::SpeciesList, "no-such-code-page");
    // A missing decoder is a failure of its own, apart from notFound, since the file is there. The
    // failure text names the code page that was asked for.
    QVERIFY(!undecodable.ok() && !undecodable.notFound);
    QVERIFY(undecodable.lines.isEmpty());
    QVERIFY2(undecodable.failure.contains(QStringLiteral("no-such-code-page")),
             qPrintable(undecodable.failure));
}

void TestTables::binaryJunkIsHarmless()
{
    QByteArray junk;
    // The factor is odd, so each run of 256 steps yields every byte value once and the 4096 bytes
    // contain each of them 16 times. The data includes zero bytes, tabs and line ends, and is the
    // same on every run.
    for (int i = 0; i < 4096; ++i)
        junk.append(static_cast<char>((i * 7919 + 13) % 256));
    const QString path = tab(QStringLiteral("junk.tab"));
    WriteRawFile(path, junk);
    TextList list;
    // The loaders need to give no particular result here; they must return without throwing,
    // because an exception would fail the test.
    LoadLengthList(path, list, notices_);
    LoadDiameterList(path, list, notices_);
    LoadCategoryRow(path, QStringLiteral("24"), list, notices_);
    // Holds for the row loaded last, since each loader replaces the contents of the list. The
    // diameter list before it has one entry per row and is not bound by the number of cells.
    QVERIFY(list.count() <= MaxRowCells);
    WriteRawFile(speciesListPath(), junk);
    LoadSpeciesList(speciesListPath(), list);
    QVERIFY(list.count() > 0);
}

void TestTables::speciesList()
{
    TextList species;
    WriteTableFile(speciesListPath(), QStringLiteral("Сосна\r\nЕль\r\nБерёза\r\n"));
    LoadSpeciesList(speciesListPath(), species);
    QCOMPARE(species.items, (QStringList{"Сосна", "Ель", "Берёза"}));
    QCOMPARE(species.itemIndex, 1);

    WriteTableFile(speciesListPath(), QStringLiteral("Сосна"));
    // Loads into the same list again, so this also shows that the old names and the old selection
    // do not survive.
    LoadSpeciesList(speciesListPath(), species);
    QCOMPARE(species.items, QStringList{"Сосна"});
    QCOMPARE(species.itemIndex, -1); // fewer than two names: no selection
}

void TestTables::speciesListMissing()
{
    TextList species;
    species.append(QStringLiteral("old"));
    try {
        LoadSpeciesList(speciesListPath(), species);
        // Reached if nothing was thrown. Unlike the table loaders, which end the action with
        // ActionAborted, this one raises an Error whose text names the file.
        QFAIL("a missing species list must raise an error");
    } catch (const Error &e) {
        QVERIFY2(e.text().contains(speciesListPath()), qPrintable(e.text()));
    }
    // The old entry is gone although loading failed, so a caller is not left with names from an
    // earlier list.
    QCOMPARE(species.count(), 0);
}

// The lengths come from the header line, without its first field. A header that has no tab still
// gives one entry without a value, while an empty file gives an empty list.
void TestTables::lengthList_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("lengths");
    QTest::newRow("header lengths") << "Д\t4\t5\t6\r\n24\t0.1\r\n" << QStringList{"4", "5", "6"};
    QTest::newRow("empty header cell") << "Д\t4\t\t6\r\n" << QStringList{"4", NoValue, "6"};
    QTest::newRow("header without a tab") << "Д\r\n24\t0.1\r\n" << QStringList{NoValue};
    QTest::newRow("long header cell cut") << "Д\t4.0 метра длины\r\n" << QStringList{"4.0 метра "};
    QTest::newRow("empty file") << "" << QStringList{};
}

void TestTables::lengthList()
{
    QFETCH(QString, content);
    QFETCH(QStringList, lengths);
    RecordingBoxes &boxes = boxes_;
    WriteTableFile(tab(QStringLiteral("v.tab")), content);
    TextList list;
    // A leftover entry, to show that the loader replaces the list and does not append to it.
    list.append(QStringLiteral("stale"));
    LoadLengthList(tab(QStringLiteral("v.tab")), list, notices_);
    QCOMPARE(list.items, lengths);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestTables::diameterList()
{
    RecordingBoxes &boxes = boxes_;
    TextList list;
    const QString path = tab(QStringLiteral("v.tab"));

    // A header alone is a valid table with no diameters: the list is empty and no message appears.
    WriteTableFile(path, QStringLiteral("Д\t4\r\n"));
    LoadDiameterList(path, list, notices_);
    QCOMPARE(list.count(), 0);

    WriteTableFile(path, QStringLiteral("Д\t4\r\n24\t0.1\r\n 26\t0.2\r\n24\t0.3\r\n$1C\r\n"));
    LoadDiameterList(path, list, notices_);
    // Keys are listed as written and in file order, with the leading blank and the repeated 24
    // kept. "$1C" is accepted as a hexadecimal number, 28.
    QCOMPARE(list.items, (QStringList{"24", " 26", "24", "$1C"}));
    QVERIFY(boxes.boxes.isEmpty());

    // Bad keys: one message per table file until the next material is chosen, every key still
    // listed, and the action goes on.
    WriteTableFile(path, QStringLiteral("Д\t4\r\n24.0\t0.1\r\n26\t0.2\r\n\t0.3\r\n28 \t0.4\r\n"));
    // Three of the four keys are bad: one has a decimal point, one is empty and one ends with a
    // blank. They still cause a single message, and the list stays complete.
    QVERIFY(!aborts([&] { LoadDiameterList(path, list, notices_); }));
    QCOMPARE(list.items, (QStringList{"24.0", "26", "", "28 "}));
    QCOMPARE(boxes.texts(), QStringList{"plain:Ошибка в файле " + path + " !"});
    boxes.clear();
    LoadDiameterList(path, list, notices_);
    QVERIFY(boxes.boxes.isEmpty());
    // The same contents under another path bring a message of their own, so the memory goes by
    // file and not by what is in it.
    const QString other = tab(QStringLiteral("w.tab"));
    QFile::copy(path, other);
    LoadDiameterList(other, list, notices_);
    QCOMPARE(boxes.texts(), QStringList{"plain:Ошибка в файле " + other + " !"});
    boxes.clear();
    // Once the memory is cleared, the first file is reported again.
    notices_.forgetBadKeys();
    LoadDiameterList(path, list, notices_);
    QCOMPARE(boxes.boxes.size(), 1);
}

void TestTables::diameterKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "24" << true;
    QTest::newRow("blank before") << " 24" << true;
    QTest::newRow("signed") << "-4" << true;
    QTest::newRow("hexadecimal") << "0x18" << true;
    // A blank is allowed before the number but not after it.
    QTest::newRow("blank after") << "24 " << false;
    QTest::newRow("point") << "24.0" << false;
    // One more than 2147483647, the largest signed 32-bit value.
    QTest::newRow("beyond 32 bits") << "2147483648" << false;
    QTest::newRow("word") << "нет" << false;
}

void TestTables::diameterKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, accepted);
    RecordingBoxes &boxes = boxes_;
    const QString path = tab(QStringLiteral("v.tab"));
    WriteTableFile(path, "Д\t4\r\n" + key + "\t0.1\r\n");
    TextList list;
    LoadDiameterList(path, list, notices_);
    // A rejected key is listed like an accepted one; the difference lies in whether a message
    // appears.
    QCOMPARE(list.items, QStringList{key});
    QCOMPARE(boxes.boxes.isEmpty(), accepted);
}

void TestTables::categoryRow_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QStringList>("lengths");
    QTest::newRow("matching row") << "26" << QStringList{"21", "19", "17"};
    // The row for 24 ends in two tabs after 18, which makes a third cell without a value. The
    // second row with key 24, holding 1, 1, 1, is not used.
    QTest::newRow("first of two equal keys") << "24" << QStringList{"20", "18", NoValue};
    // Without a matching key the last row read is the answer: here the row for 40, with 25 and 23.
    QTest::newRow("no such row: the last row") << "99" << QStringList{"25", "23"};
    // A comparison by prefix would stop at the row for 24; the key "2" matches nothing and so gets
    // the last row as well.
    QTest::newRow("keys compared whole") << "2" << QStringList{"25", "23"};
}

void TestTables::categoryRow()
{
    QFETCH(QString, diameter);
    QFETCH(QStringList, lengths);
    RecordingBoxes &boxes = boxes_;
    const QString path = tab(QStringLiteral("sr.tab"));
    WriteTableFile(path, QStringLiteral("Д\t1\t2\t3\r\n24\t20\t18\t\t\r\n26\t21\t19\t17\r\n"
                                        "24\t1\t1\t1\r\n40\t25\t23\r\n"));
    TextList list;
    LoadCategoryRow(path, diameter, list, notices_);
    QCOMPARE(list.items, lengths);

    // With no data rows there is no last row to fall back on, so the result is empty, and the
    // lengths from the first load are gone too.
    WriteTableFile(path, QStringLiteral("Д\t1\t2\r\n"));
    LoadCategoryRow(path, diameter, list, notices_);
    QCOMPARE(list.count(), 0); // a header alone gives no lengths
    QVERIFY(boxes.boxes.isEmpty());
}

void TestTables::missingTableEndsTheAction_data()
{
    QTest::addColumn<int>("loader");
    QTest::addColumn<QString>("path");
    // Three loaders with two paths each make six rows; the number picks the loader in the switch
    // of the test.
    for (int loader = 0; loader < 3; ++loader) {
        const char *names[] = {"length", "diameter", "category"};
        QTest::addRow("%s list, missing file", names[loader]) << loader << "missing.tab";
        QTest::addRow("%s list, empty path", names[loader]) << loader << "";
    }
}

void TestTables::missingTableEndsTheAction()
{
    QFETCH(int, loader);
    QFETCH(QString, path);
    // An empty path must stay empty, because tab() would turn it into the path of the table
    // directory.
    if (!path.isEmpty())
        path = tab(path);
    RecordingBoxes &boxes = boxes_;
    TextList list;
    list.append(QStringLiteral("stale"));
    QVERIFY(aborts([&] {
        switch (loader) {
        case 0:
            LoadLengthList(path, list, notices_);
            break;
        case 1:
            LoadDiameterList(path, list, notices_);
            break;
        default:
            LoadCategoryRow(path, QStringLiteral("24"), list, notices_);
            break;
        }
    }));
    // The stale entry is gone although the loader left by an exception, so the list does not keep
    // lengths or diameters of another table.
    QCOMPARE(list.count(), 0);
    // An empty path comes from a catalogue that has already named the missing file.
    QCOMPARE(boxes.texts(),
             path.isEmpty() ? QStringList() : QStringList{"plain:Файл " + path + " не найден !"});
}

void TestTables::basisOfTheTables_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("roundwood"); // the report's line 2 for roundwood
    QTest::addColumn<QStringList>("problems");
    const QString none =
        QStringLiteral("Материал: Круглые лесоматериалы; основание таблиц не указано");
    // The byte order mark, the comment line, the empty line and the CR LF ending must all be
    // passed over for the one entry to be found.
    QTest::newRow("given")
        << QByteArray("\xef\xbb\xbf# comment\n\nКруглые лесоматериалы\tГОСТ 2708-75\r\n")
        << "Материал: Круглые лесоматериалы; основание таблиц объёмов: ГОСТ 2708-75"
        << QStringList();
    // Empty content means that the test writes no file. A missing basis file is not a problem in
    // itself: the line says that no basis is given.
    QTest::newRow("no file") << QByteArray() << none << QStringList();
    QTest::newRow("bad lines")
        << QByteArray("Брёвна\tГОСТ\nКруглые лесоматериалы\nКруглые лесоматериалы\tА\n"
                      "Круглые лесоматериалы\tБ\n")
        << "Материал: Круглые лесоматериалы; основание таблиц объёмов: А"
        << QStringList{
               "строка 1: неизвестный материал «Брёвна»",
               "строка 2: после материала «Круглые лесоматериалы» и табуляции нет основания",
               "строка 4: материал «Круглые лесоматериалы» назван второй раз"};
    // These are windows-1251 bytes, which do not form valid UTF-8. The file is refused as a whole,
    // with one problem that has no line number.
    QTest::newRow("not UTF-8") << QByteArray("\xca\xf0\xf3\xe3\xeb\xfb\xe5\tX\n") << none
                               << QStringList{"текст не в кодировке UTF-8"};
    // The length is given because the text contains a zero byte. In UTF-8 the 20 Cyrillic letters
    // of the name and its blank take 41 bytes, the tab 1, "ГОСТ" 8, the zero byte 1 and the rest
    // 9, which makes 60. Change the text and this number must change with it.
    QTest::newRow("a NUL inside") << QByteArray("Круглые лесоматериалы\tГОСТ\0 2708-75\n", 60)
                                  << none
                                  << QStringList{
                                         "в файле нулевые байты, это не текст основания таблиц"};
    // 65 KB, just past the limit of 64 KB. A line starting with "#" is a comment, so nothing but
    // the size can be objected to.
    QTest::newRow("too big") << QByteArray(65 * 1024, '#') << none
                             << QStringList{"файл больше 64 КБ, это не файл основания таблиц"};
}

void TestTables::basisOfTheTables()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, roundwood);
    QFETCH(QStringList, problems);
    const QString path = tab(TableBasisName());
    // init() has emptied the folder, so skipping the write leaves the file truly absent. The QFile
    // lives in this block alone and is closed at its end, which puts the bytes on disk before the
    // file is read.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const TableBasis basis = ReadTableBasis(folder_);
    QCOMPARE(basis.found, !content.isEmpty());
    QCOMPARE(BasisLine(Material::Roundwood, basis), roundwood);
    // Each problem names the file and, where it can, the line.
    QStringList expected;
    // A problem that starts with a line number is joined to the path by a comma, as in "path,
    // строка 1: ...", and one about the whole file by a colon.
    for (const QString &problem : problems)
        expected.append(path + (problem.startsWith(QStringLiteral("строка")) ? ", " : ": ") +
                        problem);
    QCOMPARE(basis.problems, expected);
}

// No GUI is created: the message boxes are recorded by RecordingBoxes instead of being shown.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
