// The look-up of a row's volume and the species totals, on a grid held in memory and small
// table fixtures.

#include <thread>
#include <vector>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "common/tallysheet.h"
#include "common/textgrid.h"
#include "rowtexts.h"
#include "tablefixture.h"
#include "tables/lookup.h"
#include "tables/tablerow.h"
#include "tables/totals.h"

namespace {

// An item row holding the given length, diameter and count.
ItemRow itemRow(const QString &length, const QString &diameter, const QString &count)
{
    // The last two cells hold marker texts that no look-up would produce, so a test can tell a
    // cell that was written from one left alone. The cells follow the item columns: species,
    // length, diameter, count, unit volume, row volume.
    return ItemRowOf({QStringLiteral("Сосна"), length, diameter, count, QStringLiteral("old unit"),
                      QStringLiteral("old total")});
}

// The totals as the grid shows them: the headings, then a line per species.
QStringList linesOf(const LotTotals &totals)
{
    // Joining the cells with a bar lets a whole set of totals be compared as one list of strings,
    // so a wrong order of lines fails as surely as a wrong sum.
    QStringList lines{TotalsHeadings.join(u'|')};
    for (const SpeciesTotalLine &line : totals.lines)
        lines.append(line.species + u'|' + line.volume + u'|' + QString::number(line.pieces));
    return lines;
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills the
// rows that the slot of the same name then runs through, once per row.
class TestLookup : public QObject {
    Q_OBJECT
  private slots:
    void diameterClassesOfALot();
    void lookup_data();
    void lookup();
    void categoryNumberReplacesTheLength();
    void cellThatIsNotANumber();
    void tableThatCannotBeRead();
    void tableDeepInAFolderTree();

    void shippedTables_data();
    void shippedTables();

    void totals_data();
    void totals();
    void grandTotalLongerThanItsField();
    void grandTotalOfManyRowsAddedAsTheRuleAdds();

    void rowValuesGiveBackTheirTexts_data();
    void rowValuesGiveBackTheirTexts();
    void textsKeptOnceFromManyThreads();

  private:
    QString table(const QString &content)
    {
        // The file name is the same on each call, so a path handed out earlier reads whatever
        // content was written last. Look up in one table before asking for the next.
        const QString path = dir_.filePath(QStringLiteral("v.tab"));
        WriteTableFile(path, content);
        return path;
    }
    // The folder and the tables in it are removed when the test object is destroyed, so the tests
    // share it for the whole run.
    QTemporaryDir dir_;
};

// Each table is tab-separated text: the header line holds the lengths, the first cell of each
// further line holds the diameter. A look-up finds the column by length and the line by diameter,
// both as text.
void TestLookup::lookup_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("total");

    // The gaps are deliberate: the line for 24 has an empty cell under 5.0, and the line for 26
    // ends after its 4.0 cell.
    const QString t =
        QStringLiteral("Д\t4.0\t5.0\t6.0\r\n20\t0.19\t0.24\t0.3\r\n24\t0.12\t\t0.4\r\n"
                       "26\t0.33\r\n");
    const QString no = NoValue;
    // 0.12 × 3 = 0.36, written with four decimals and padded on the left to 12 characters.
    QTest::newRow("unit times count") << t << "4.0"
                                      << "24"
                                      << "     3"
                                      << "0.12"
                                      << "      0.3600";
    // The unit volume keeps the table's own text, "0.3", while the total made from it is formatted
    // to four decimals.
    QTest::newRow("cell as the table writes it") << t << "6.0"
                                                 << "20"
                                                 << "     1"
                                                 << "0.3"
                                                 << "      0.3000";
    // The unit volume is still written when the count is empty; the total becomes a formatted
    // zero, not NoValue.
    QTest::newRow("empty count reads as zero") << t << "4.0"
                                               << "24"
                                               << ""
                                               << "0.12"
                                               << "      0.0000";
    QTest::newRow("length not in the header") << t << "7.0"
                                              << "24"
                                              << "     1" << no << no;
    // The length asked for, "0.2", stands in a data line but not in the header. Columns are found
    // in the header alone, so this must not match.
    QTest::newRow("row longer than the header does not help") << "Д\t4.0\r\n24\t0.1\t0.2\r\n"
                                                              << "0.2"
                                                              << "24"
                                                              << "     1" << no << no;
    QTest::newRow("no such diameter") << t << "4.0"
                                      << "99"
                                      << "     1" << no << no;
    QTest::newRow("header alone") << "Д\t4.0\r\n"
                                  << "4.0"
                                  << "24"
                                  << "     1" << no << no;
    // An empty cell means there is no volume. Both result cells get NoValue instead of an empty
    // text or a zero.
    QTest::newRow("empty cell") << t << "5.0"
                                << "24"
                                << "     1" << no << no;
    // Column 6.0 lies past the end of the line for 26, which must read like an empty cell and not
    // run out of range.
    QTest::newRow("short row") << t << "6.0"
                               << "26"
                               << "     1" << no << no;
    // The first matching line wins: 0.1 × 2 = 0.2000. Taking the last one would give 0.4000.
    QTest::newRow("first of two equal keys") << "Д\t4.0\r\n24\t0.1\r\n24\t0.2\r\n"
                                             << "4.0"
                                             << "24"
                                             << "     2"
                                             << "0.1"
                                             << "      0.2000";
    // The two diameters have 11 characters and differ in the last one, so they match because the
    // comparison stops after ten.
    QTest::newRow("keys equal in their first 10 characters") << "Д\t4.0\r\n12345678901\t0.5\r\n"
                                                             << "4.0"
                                                             << "12345678909"
                                                             << "     1"
                                                             << "0.5"
                                                             << "      0.5000";
    // The same ten-character limit holds for the header: "4.0 метра!" is the shared part, and the
    // differing eleventh character is ignored.
    QTest::newRow("lengths equal in their first 10 characters") << "Д\t4.0 метра!!\r\n24\t0.5\r\n"
                                                                << "4.0 метра!?"
                                                                << "24"
                                                                << "     1"
                                                                << "0.5"
                                                                << "      0.5000";
    // The line for 24 does exist, but the search stops at the line with the empty key and does not
    // reach it.
    QTest::newRow("empty key before the row ends the search")
        << "Д\t4.0\r\n20\t0.1\r\n\t0.2\r\n24\t0.3\r\n"
        << "4.0"
        << "24"
        << "     1" << no << no;
    // The literal is split after \x1a because a hex escape takes in all the hex digits that
    // follow; joined, the 2 and 4 of the next line would become part of the character. The line
    // for 24 comes after Ctrl-Z and so is not found.
    QTest::newRow("Ctrl-Z ends the data") << "Д\t4.0\r\n20\t0.1\r\n\x1a"
                                             "24\t0.3\r\n"
                                          << "4.0"
                                          << "24"
                                          << "     1" << no << no;
    // This word is accepted as "no volume", unlike other text that is not a number, which makes
    // the look-up throw (see cellThatIsNotANumber).
    QTest::newRow("a cell that reads нет") << "Д\t4.0\r\n24\tнет\r\n"
                                           << "4.0"
                                           << "24"
                                           << "     1" << no << no;
    // 123456789 × 100 with four decimals takes 16 characters. The width of 12 is a minimum, so the
    // total grows past it and no digit is cut.
    QTest::newRow("total wider than 12 characters") << "Д\t4.0\r\n24\t123456789\r\n"
                                                    << "4.0"
                                                    << "24"
                                                    << "   100"
                                                    << "123456789"
                                                    << "12345678900.0000";
}

void TestLookup::lookup()
{
    QFETCH(QString, content);
    QFETCH(QString, length);
    QFETCH(QString, diameter);
    QFETCH(QString, count);
    QFETCH(QString, unit);
    QFETCH(QString, total);
    ItemRow row = itemRow(length, diameter, count);
    // With no category number given, the row's own length cell is the key into the header.
    LookupRowVolume(table(content), row, std::nullopt);
    QCOMPARE(ItemRowText(row, UnitVolumeCol), unit);
    QCOMPARE(ItemRowText(row, RowVolumeCol), total);
    QCOMPARE(ItemRowText(row, LengthCol), length); // nothing else changes
}

// For tables whose header holds category numbers, the number passed in is the column key and the
// row's length cell is left out of the search.
void TestLookup::categoryNumberReplacesTheLength()
{
    const QString path = table(QStringLiteral("Д\t1\t2\t3\r\n24\t0.4\t0.35\t0.3\r\n"));
    ItemRow row = itemRow(QStringLiteral("27"), QStringLiteral("24"), QStringLiteral("     2"));
    // Category 2 selects the second volume on the line for 24, so 0.35 × 2 = 0.7000, although the
    // length cell says 27.
    LookupRowVolume(path, row, 2);
    QCOMPARE(ItemRowText(row, UnitVolumeCol), QStringLiteral("0.35"));
    QCOMPARE(ItemRowText(row, RowVolumeCol), QStringLiteral("      0.7000"));

    // Without a category table (species 11–14) the length cell is the key again.
    LookupRowVolume(path, row, std::nullopt);
    // The key is now "27", which the header 1, 2, 3 does not have. The result of the first look-up
    // must be replaced by NoValue, not left standing.
    QCOMPARE(ItemRowText(row, UnitVolumeCol), NoValue);
}

// The unit volume is written before it is turned into a number. When that conversion throws, the
// row shows the offending text, and its total stays as it was.
void TestLookup::cellThatIsNotANumber()
{
    ItemRow row = itemRow(QStringLiteral("4.0"), QStringLiteral("24"), QStringLiteral("     1"));
    try {
        LookupRowVolume(table(QStringLiteral("Д\t4.0\r\n24\t0,12\r\n")), row, std::nullopt);
        QFAIL("a comma in the table must be reported");
    } catch (const Error &e) {
        QCOMPARE(e.text(), QStringLiteral("'0,12' is not a valid floating point value"));
    }
    QCOMPARE(ItemRowText(row, UnitVolumeCol), QStringLiteral("0,12"));
    QCOMPARE(ItemRowText(row, RowVolumeCol), QStringLiteral("old total"));

    // The same failure on a row whose total is a proper number in its 12-character form: that
    // total too must keep its exact text after the throw.
    ItemRow values = row;
    SetItemRowText(values, RowVolumeCol, QStringLiteral("      0.1200"));
    QVERIFY_THROWS_EXCEPTION(
        Error, LookupRowVolume(table(QStringLiteral("Д\t4.0\r\n24\t0,12\r\n")), values, {}));
    QCOMPARE(ItemRowTexts(values).mid(4), (QStringList{"0,12", "      0.1200"}));
}

// A table that cannot be opened throws before either result cell is touched. This differs from a
// bad number, where the unit volume cell has already been written.
void TestLookup::tableThatCannotBeRead()
{
    // Two cases: a file name in the test folder that nothing has written, and a null path.
    for (const QString &path : {dir_.filePath(QStringLiteral("missing.tab")), QString()}) {
        ItemRow row = itemRow(QStringLiteral("4.0"), QStringLiteral("24"), QStringLiteral("1"));
        try {
            LookupRowVolume(path, row, std::nullopt);
            QFAIL("an unreadable table must be reported");
        } catch (const Error &e) {
            QVERIFY(!e.text().isEmpty());
        }
        QCOMPARE(ItemRowText(row, UnitVolumeCol), QStringLiteral("old unit"));
        QCOMPARE(ItemRowText(row, RowVolumeCol), QStringLiteral("old total"));
    }
}

void TestLookup::tableDeepInAFolderTree()
{
    // A program installed deep in a folder tree: the path is kept whole, past 255 characters.
    QString folder = dir_.path();
    // Each pass adds 16 characters until the folder path has at least 300. Each folder name stays
    // short, so it is the length of the whole path that is tested and not the limit on a single
    // name.
    while (folder.size() < 300)
        folder += QStringLiteral("/папка-программы");
    const QString path = folder + QStringLiteral("/tab/vkrug.tab");
    // Nothing in this test creates the nested folders, so it depends on WriteTableFile making
    // them.
    WriteTableFile(path, QStringLiteral("Д\t4.0\r\n24\t0.12\r\n"));
    ItemRow row = itemRow(QStringLiteral("4.0"), QStringLiteral("24"), QStringLiteral("     2"));
    LookupRowVolume(path, row, std::nullopt);
    QCOMPARE(ItemRowText(row, RowVolumeCol), QStringLiteral("      0.2400"));
}

void TestLookup::shippedTables_data()
{
    // The expected units are compared as text, so trailing zeros count: "0.450" and "0.45" would
    // not be equal.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("length"); // a category number for the whips tables of species 1–10
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("unit");
    QTest::newRow("roundwood 24 cm, 4 m") << "vkrug.tab"
                                          << "4.0"
                                          << "24"
                                          << "0.21";
    QTest::newRow("roundwood 120 cm, 9.5 m") << "vkrug.tab"
                                             << "9.5"
                                             << "120"
                                             << "13.67";
    QTest::newRow("roundwood 3 cm, 1 m: none in the standard") << "vkrug.tab"
                                                               << "1.0"
                                                               << "3" << NoValue;
    // Together with the previous row this shows that the tables differ in range: the 3 cm diameter
    // that has no volume as roundwood 1 m long has one among the poles at 3 m.
    QTest::newRow("poles 3 cm, 3 m") << "vgerd.tab"
                                     << "3.0"
                                     << "3"
                                     << "0.0045";
    QTest::newRow("poles are not cut 1 m long") << "vgerd.tab"
                                                << "1.0"
                                                << "3" << NoValue;
    QTest::newRow("firewood 60 cm, 6 m") << "td.tab"
                                         << "6.0"
                                         << "60"
                                         << "2.05";
    QTest::newRow("small-size wood ends at 13 cm") << "vmelk.tab"
                                                   << "4.0"
                                                   << "14" << NoValue;
    // Pine, 24 cm, category 4 is 21 m long: the model gives 0.449 m³.
    QTest::newRow("whips pine 24 cm, category 4") << "sv.tab"
                                                  << "4"
                                                  << "24"
                                                  << "0.450";
}

void TestLookup::shippedTables()
{
    QFETCH(QString, file);
    QFETCH(QString, length);
    QFETCH(QString, diameter);
    QFETCH(QString, unit);
    // DERBAL_SHIPPED_TABLES must be defined by the build as a string literal, since it is joined
    // to the slash at compile time.
    const QString path = QStringLiteral(DERBAL_SHIPPED_TABLES "/") + file;
    // FindUnitVolume is called directly, without an item row. That is why the whips case can pass
    // its category number in place of a length.
    QCOMPARE(FindUnitVolume(path, length, diameter), unit);
}

void TestLookup::totals_data()
{
    QTest::addColumn<QStringList>("species");
    // Each text is split at the bars into three parts: species, row volume and number of pieces.
    QTest::addColumn<QStringList>("rows"); // "species|row volume"
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("status");

    const QString heading = QStringLiteral("Порода:|Общий объем, м.куб.|Кол-во, шт.");
    // Сосна is listed but has no rows, so it gets no line. Берёза comes last as in the list,
    // though its row is first: 0.2 + 0.05 = 0.2500 and 4 + 2 = 6 pieces.
    QTest::newRow("lines in the order of the species list")
        << QStringList{"Сосна", "Ель", "Берёза"}
        << QStringList{"Берёза|      0.2000|4", "Ель|      0.1000|1", "Берёза|      0.0500|2"}
        << QStringList{heading, "Ель|      0.1000|1", "Берёза|      0.2500|6"}
        << "Итого по всем породам:     0.3500 м.куб.|Всего 7 шт.";
    QTest::newRow("rounded after every addition")
        << QStringList{"Сосна"} << QStringList{"Сосна|      0.1234|1", "Сосна|      0.0001|1"}
        << QStringList{heading, "Сосна|      0.1235|2"}
        << "Итого по всем породам:     0.1235 м.куб.|Всего 2 шт.";
    // The species sum goes back to four decimals after each addition, so 0.00004 is lost twice and
    // the line reads 0.0000. The grand total adds the volumes themselves: 0.00008, which shows as
    // 0.0001. The two may therefore disagree.
    QTest::newRow("species line from its own 4-decimal text")
        << QStringList{"Сосна"} << QStringList{"Сосна|0.00004|1", "Сосна|0.00004|1"}
        << QStringList{heading, "Сосна|      0.0000|2"}
        << "Итого по всем породам:     0.0001 м.куб.|Всего 2 шт.";
    // The volume counts as zero, but the 150 pieces still go into the species line and into the
    // lot's 155.
    QTest::newRow("нет counts as zero but makes a line, with its pieces")
        << QStringList{"Сосна", "Ель"} << QStringList{"Ель|нет|150", "Сосна|      0.5000|5"}
        << QStringList{heading, "Сосна|      0.5000|5", "Ель|      0.0000|150"}
        << "Итого по всем породам:     0.5000 м.куб.|Всего 155 шт.";
    // Each mention in the list goes through the rows again. As the two mentions are adjacent, both
    // passes fall into one line: 2 × 0.5 and 2 × 3 pieces.
    QTest::newRow("species named twice is summed twice")
        << QStringList{"Сосна", "Сосна"} << QStringList{"Сосна|      0.5000|3"}
        << QStringList{heading, "Сосна|      1.0000|6"}
        << "Итого по всем породам:     1.0000 м.куб.|Всего 6 шт.";
    // With another species in between, the second mention starts a line of its own. The grand
    // total still counts the rows twice: 0.5 + 0.1 + 0.5 = 1.1.
    QTest::newRow("species named twice, apart")
        << QStringList{"Сосна", "Ель", "Сосна"}
        << QStringList{"Сосна|      0.5000|3", "Ель|      0.1000|1"}
        << QStringList{heading, "Сосна|      0.5000|3", "Ель|      0.1000|1",
                       "Сосна|      0.5000|3"}
        << "Итого по всем породам:     1.1000 м.куб.|Всего 7 шт.";
    // A species outside the list is left out of the grand total and the piece count as well, not
    // just out of the lines.
    QTest::newRow("no species line at all")
        << QStringList{"Сосна"} << QStringList{"Дуб|      0.5000|3"} << QStringList{heading}
        << "Итого по всем породам:     0.0000 м.куб.|Всего 0 шт.";
    QTest::newRow("empty species list")
        << QStringList{} << QStringList{"Сосна|      0.5000|3"} << QStringList{heading}
        << "Итого по всем породам:     0.0000 м.куб.|Всего 0 шт.";
}

void TestLookup::totals()
{
    QFETCH(QStringList, species);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, lines);
    QFETCH(QString, status);
    QList<QStringList> items;
    for (const QString &row : rows) {
        const QStringList parts = row.split(u'|');
        // The count is padded to six characters, the form it has in a row. Length, diameter and
        // unit volume stay empty, as the expected totals do not depend on them.
        items.append({parts[0], {}, {}, FormatInteger(parts[2].toInt(), 6), {}, parts[1]});
    }
    const auto statusOf = [](const LotTotals &totals) {
        return GrandTotalLine(totals.grandTotal) + u'|' + LotPiecesLine(totals);
    };
    // The rows of plain texts are summed first; the two ways below, from row values and from kept
    // sums, must then give the same lines and status.
    const LotTotals summed = SumTotals(items, species);
    QCOMPARE(statusOf(summed), status);
    QCOMPARE(linesOf(summed), lines);

    // Rows of values give the same totals, from scratch and kept row by row as rows come and go.
    QList<ItemRow> values;
    for (const QStringList &row : items)
        values.append(ItemRowOf(row));
    QCOMPARE(linesOf(SumTotals(values, species)), lines);
    QCOMPARE(statusOf(SumTotals(values, species)), status);
    // This extra row goes in first and comes out last. Where no other Сосна row exists, its
    // removal must also make the species line disappear, not leave one reading zero.
    const ItemRow gone =
        ItemRowOf({QStringLiteral("Сосна"), {}, {}, QStringLiteral("    12"), {}, "      7.0000"});
    SpeciesTotals kept;
    // The species list has to be set before rows are added, since the lines follow its order.
    kept.reset(species);
    kept.add(gone);
    for (const ItemRow &row : values)
        kept.add(row);
    kept.remove(gone);
    // The kept sums are handed the rows that remain, because the grand total may have to be added
    // up from them again.
    const LotTotals fromSums = kept.totals(values);
    QCOMPARE(linesOf(fromSums), lines);
    QCOMPARE(statusOf(fromSums), status);
}

void TestLookup::grandTotalOfManyRowsAddedAsTheRuleAdds()
{
    // So many rows that the kept sums cannot vouch for the grand total: it is added up row by
    // row, and still reads as the rule's.
    const QStringList species{QStringLiteral("Сосна"), QStringLiteral("Ель")};
    QList<ItemRow> values;
    QList<QStringList> texts;
    // The fixed seed gives the same rows on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    SpeciesTotals kept;
    kept.reset(species);
    for (int r = 0; r < 300000; ++r) {
        // The elements of a braced list are evaluated from left to right, so the order of the
        // random draws is fixed too. Counts run from 1 to 999 and unit volumes from 0.001 to
        // 99.998.
        const QStringList row{species[random.bounded(2)],
                              "4.0",
                              "24",
                              QString::number(1 + random.bounded(999)),
                              QString::number(random.bounded(1, 99999) / 1000.0, 'f', 3),
                              ""};
        ItemRow value = ItemRowOf(row);
        // The total must be filled in before the row is copied to the lists and added to the sums,
        // or the three ways would not be adding the same rows.
        WriteRowVolume(value, row[UnitVolumeCol]);
        values.append(value);
        texts.append(ItemRowTexts(value));
        kept.add(value);
    }
    // The sum over plain texts is the reference; the kept sums and the sum over row values are
    // both held against it.
    const LotTotals rule = SumTotals(texts, species);
    QCOMPARE(kept.totals(values), rule);
    QCOMPARE(SumTotals(values, species), rule);
}

// A row is kept as values but must give back the exact texts it was made from. In these cases
// volumeGiven is false where the total is just what the unit volume and count produce, and true
// where the text has to be remembered.
void TestLookup::rowValuesGiveBackTheirTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("volumeGiven");
    QTest::newRow("looked up") << QStringList{"Сосна",  "4.0",  "24",
                                              "     5", "0.23", "      1.1500"}
                               << false;
    QTest::newRow("no volume") << QStringList{"Ель", "6.5", "30", "   100", "нет", "нет"} << false;
    // 0.23 × 5 is indeed 1.15, but the derived text would be "      1.1500". The file's shorter
    // form counts as given, so that it survives unchanged.
    QTest::newRow("a file's own total")
        << QStringList{"Сосна", "4", "24", "     5", "0.23", "1.15"} << true;
    QTest::newRow("a cell that is no number")
        << QStringList{"Сосна", "4.0", "24", "     1", "0,12", "old total"} << true;
    QTest::newRow("nothing looked up")
        << QStringList{"Сосна", "4.0", "24", "     1", "", ""} << false;
    // The total would be derived as 0.4600, so its being empty is itself something to remember.
    QTest::newRow("a unit volume without its total")
        << QStringList{"Сосна", "4.0", "24", "     2", "0.23", ""} << true;
    // The product is just under 1e306, still within the range of a double, so the very long total
    // can be derived again and need not be stored.
    QTest::newRow("huge") << QStringList{"Сосна",  "4.0",   "24",
                                         "999999", "1e300", FormatFixed(1e300 * 999999, 12, 4)}
                          << false;
}

void TestLookup::rowValuesGiveBackTheirTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, volumeGiven);
    // The second argument is the row's category, read back below.
    const ItemRow row = ItemRowOf(texts, 3);
    QCOMPARE(ItemRowTexts(row), texts);
    QCOMPARE(row.volumeGiven, volumeGiven);
    QCOMPARE(row.category, quint8(3));
    // A text is kept once: equal texts are one.
    QCOMPARE(row.species, RowText(QString(texts[SpeciesCol])));
    QCOMPARE(row.species.text(), texts[SpeciesCol]);
}

void TestLookup::textsKeptOnceFromManyThreads()
{
    // Threads keep the same new texts at once: each text gets one number, which reads it back.
    constexpr int Texts = 20000;
    // The outer list gets its four elements before the threads start and is not shared, so
    // indexing it does not make it detach. Each thread appends to its own inner list and needs no
    // lock for that.
    QList<QList<RowText>> kept(4);
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while the threads run; kept is captured
    // by reference and outlives them.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&kept, t] {
            // The factor t + 1 makes the threads meet the same texts in different orders. Thread 0
            // goes straight through all 20000, thread 1 takes the even numbers twice, and thread 3
            // takes the multiples of four, four times over.
            for (int i = 0; i < Texts; ++i)
                kept[t].append(RowText(QStringLiteral("поток %1").arg((i * (t + 1)) % Texts)));
        });
    // All threads must be joined before their lists are read, and before the vector is destroyed,
    // as destroying a joinable thread ends the program.
    for (std::thread &thread : threads)
        thread.join();
    // The checks run on the main thread, on every 97th entry. A text kept again now must equal the
    // one a thread kept earlier.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < Texts; i += 97) {
            const QString text = QStringLiteral("поток %1").arg((i * (t + 1)) % Texts);
            QCOMPARE(kept[t][i].text(), text);
            QCOMPARE(kept[t][i], RowText(text));
        }
}

void TestLookup::grandTotalLongerThanItsField()
{
    // The volume takes 14 characters, more than the 10 the status line pads to. It must be printed
    // in full, and the sum must keep its four decimals.
    const QList<QStringList> items{
        {QStringLiteral("Сосна"), {}, {}, {}, {}, QStringLiteral("123456789.1234")}};
    const LotTotals summed = SumTotals(items, {QStringLiteral("Сосна")});
    QCOMPARE(GrandTotalLine(summed.grandTotal),
             QStringLiteral("Итого по всем породам: 123456789.1234 м.куб."));
    QCOMPARE(summed.grandTotal, 123456789.1234);
}

// The guiless form starts a QCoreApplication, so the tests run without a display. The moc file is
// included at the end because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestLookup)
void TestLookup::diameterClassesOfALot()
{
    // Rows of three species (one not in the list, one twice in a class), a row of no pieces and
    // one whose diameter is no number; logs of some of the pieces.
    const MemoryGrid grid(ItemColumnHeadings, {{"Ель", "4.0", "24", "     3", "0.2", "0.6"},
                                               {"Сосна", "4.0", "20", "     2", "0.2", "0.4"},
                                               {"Сосна", "6.0", "24", "     4", "0.3", "1.2"},
                                               {"Граб", "4.0", "18", "     1", "нет", "нет"},
                                               {"Сосна", "4.0", "24", "     1", "0.2", "0.2"},
                                               {"Ель", "4.0", "20", "      ", "", ""},
                                               {"Ель", "4.0", "x", "     5", "", ""}});
    // Every Ель measured; two of the seven Сосна; no Граб.
    const QList<TallyLog> logs{LogOf("Ель", "4.0", "24", 2310, 2), LogOf("Ель", "4.0", "24", 2490),
                               LogOf("Сосна", "4.0", "20", 1950, 2)};
    const TallySheet sheet = TallySheetOf(grid, logs, {"Сосна", "Ель", "Берёза"});
    // Listed species come first in list order, then Граб, which is not in the list. Берёза is
    // listed but has no rows and gets no column.
    QCOMPARE(sheet.species, (QStringList{"Сосна", "Ель", "Граб"}));
    QCOMPARE(sheet.classes, (QList<int>{18, 20, 24}));
    // The outer list goes by diameter class and the inner one by species. Сосна at 24 is 4 + 1 =
    // 5: rows of different lengths fall into the same class.
    QCOMPARE(sheet.counts, (QList<QList<qint64>>{{0, 0, 1}, {2, 0, 0}, {5, 3, 0}}));
    QCOMPARE(sheet.classTotals, (QList<qint64>{1, 2, 8}));
    QCOMPARE(sheet.speciesTotals, (QList<qint64>{7, 3, 1}));
    // The five pieces of the row with diameter "x" belong to no class and are left out; with them
    // the total would be 16.
    QCOMPARE(sheet.total, 11);
    // Сосна: 19.5 × 2 measured and 24 × 5 at the class → 22.71; Ель: (23.1 × 2 + 24.9) / 3.
    QCOMPARE(MeanDiameterText(sheet.means[0]), "22.7");
    QCOMPARE(sheet.means[0].basis(), "по замерам (2 шт.) и ступеням (5 шт.)");
    QCOMPARE(MeanDiameterText(sheet.means[1]), "23.7");
    QCOMPARE(sheet.means[1].basis(), "по замерам");
    QCOMPARE(MeanDiameterText(sheet.means[2]), "18.0");
    QCOMPARE(sheet.means[2].basis(), "по ступеням");
    // The lot mean weighs each piece alike: 248.1 / 11 = 22.55, shown as 22.6. Averaging the three
    // species means would give 21.5.
    QCOMPARE(MeanDiameterText(sheet.lotMean), "22.6"); // (39 + 120 + 71.1 + 18) / 11
    // Measured pieces are 2 of Сосна and 3 of Ель; the other 5 of Сосна and the one Граб count at
    // their class.
    QCOMPARE(sheet.lotMean.basis(), "по замерам (5 шт.) и ступеням (6 шт.)");
    QVERIFY(TallySheetOf(MemoryGrid(ItemColumnHeadings, {}), {}, {}).isEmpty());
}

#include "tst_lookup.moc"
