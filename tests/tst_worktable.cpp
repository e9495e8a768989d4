// The work table without a window: materials, picks, whips categories, rows inserted and
// deleted, lots put on the table, and the totals kept row by row, compared with the totals
// summed from scratch on random lots and on lots of 10,000 and 100,000 rows. Small table
// fixtures in a temporary directory.

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "rowtexts.h"

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "lotrules/lotlogs.h"
#include "lotrules/materiallists.h"
#include "lotrules/tallyentry.h"
#include "lotrules/typedchoice.h"
#include "recordingboxes.h"
#include "tablefixture.h"
#include "tables/lookup.h"
#include "worktable/itemmodels.h"
#include "worktable/lostpieces.h"
#include "worktable/lotrows.h"
#include "worktable/undohistory.h"
#include "worktable/worktable.h"

namespace {

const QStringList Species{"Сосна",  "Ель", "Лиственница", "Кедр", "Пихта", "Дуб",
                          "Берёза", "Бук", "Осина",       "Липа", "Ясень", "Клён"};

// A roundwood table of 8 lengths by 20 diameters with volumes of 2 to 4 decimals, one cell
// empty ("нет").
QString roundwoodTable()
{
    QString text = QStringLiteral("Д");
    for (int l = 0; l < 8; ++l)
        text += QStringLiteral("\t%1.0").arg(3 + l);
    text += QStringLiteral("\r\n");
    for (int d = 0; d < 20; ++d) {
        text += QString::number(8 + 2 * d);
        for (int l = 0; l < 8; ++l) {
            const double v = 0.0123 * (1 + d) * (1 + d) * (3 + l) / 7.0;
            text += u'\t';
            if (!(d == 3 && l == 5))
                text += QString::number(v, 'f', 2 + (d + l) % 3);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QStringList texts(const LotTotals &totals)
{
    QStringList lines;
    for (const SpeciesTotalLine &line : totals.lines)
        lines.append(line.species + u'|' + line.volume);
    lines.append(GrandTotalLine(totals.grandTotal));
    if (const QString without = WithoutVolumeLine(totals); !without.isEmpty())
        lines.append(without);
    return lines;
}

} // namespace

class TestWorkTable : public QObject {
    Q_OBJECT
  private slots:
    void init();

    void materialStartsOneRow();
    void pickWritesAndLooksUp();
    void whipsCategoryFollowsTheRow();
    void insertAndDelete();
    void resetKeepsOneRow();
    void lotRecomputedFromTheTables();
    void lotWithUnknownSpeciesRefused();
    void logsFollowTheirRowsWhenALotOpens();
    void randomEditsKeepTheTotalsOfTheRule();
    void irregularVolumesFallBackOnTheRule();
    void rowsWithoutAVolumeAreCounted();
    void bigLots_data();
    void bigLots();
    void undoAndRedoEveryCommand();
    void undoANewTableAndAnOpenedLot();
    void aListenerThatRaisesLeavesTheHistorySound();
    void randomCommandsUndoneAndRedone();
    void roundwoodDiameterClass_data();
    void roundwoodDiameterClass();
    void tallyEntryText_data();
    void tallyEntryText();
    void tallyInputForms_data();
    void tallyInputForms();
    void speciesAndLengthTypedIntoTheTally();
    void nearestDiameter_data();
    void nearestDiameter();
    void tallyCountsLogsIntoTheirRows();
    void tallyTakesLogsAwayAndRefuses();
    void tallyOfWhipsByCategory();
    void mergeEqualRows();
    void tallyKeepsEveryLog();
    void rowsChangedByHandKeepTheLogsThatFit();
    void logsTakenOutOfTheLot();
    void logBookkeepingOnItsOwn();
    void firstLogTakesTheStartRowsPlace();
    void importedLogsAreOneStep();
    void equalRowsTakeAndGiveLogsAtTheFirst();
    void typingEndsOnAChoice_data();
    void typingEndsOnAChoice();
    void typedTextChoosesAnItem_data();
    void typedTextChoosesAnItem();
    void logPlacedByTheTallysRule_data();
    void logPlacedByTheTallysRule();
    void marksSurviveTheHistorysLimit();
    void historyJoinsAndDropsItsSteps();
    void materialListsFollowTheSpecies();
    void deleteCommandFollowsTheRows();
    void rowIndexAndSumsFollowTheRows();

  private:
    // What the lot on the table is, as the user sees it.
    QStringList snapshot() const
    {
        QStringList texts = ::texts(table_->contents().totals());
        for (const QStringList &row : Texts(table_->contents().rows()))
            texts.append(row.join(u'|'));
        for (int category : Categories(table_->contents().rows()))
            texts.append(QString::number(category));
        texts.append(table_->contents().material() ? MaterialName(*table_->contents().material())
                                                   : QString());
        texts.append(QString::number(table_->contents().generation()));
        texts.append(QStringList(table_->contents().details().values.begin(),
                                 table_->contents().details().values.end())
                         .join(u'|'));
        for (const TallyLog &log : table_->contents().logs())
            texts.append(logText(log));
        return texts;
    }
    static QString logText(const TallyLog &log)
    {
        return QStringLiteral("%1 %2 × %3 (%4) %5*%6 @%7")
            .arg(log.species.text(), log.length.text(), log.diameter.text())
            .arg(log.category)
            .arg(MeasuredDiameterText(log.hundredths))
            .arg(log.pieces)
            .arg(log.time);
    }
    QStringList logTexts() const
    {
        QStringList texts;
        for (const TallyLog &log : table_->contents().logs())
            texts.append(logText(log));
        return texts;
    }
    // The logs of each row's key never outnumber its pieces.
    bool logsFitTheRows() const
    {
        QHash<RowKey, qint64> left;
        for (const ItemRow &row : table_->contents().rows())
            left[KeyOf(row)] += row.count;
        for (const TallyLog &log : table_->contents().logs())
            if ((left[KeyOf(log)] -= log.pieces) < 0)
                return false;
        return true;
    }
    // The totals as the rule sums them from scratch.
    QStringList ruleTotals() const
    {
        return texts(SumTotals(Texts(table_->contents().rows()), Species));
    }
    int indexOf(int col, const QString &text) const
    {
        return static_cast<int>(table_->lists().listOf(col)->items.indexOf(text));
    }
    // A random command of the user's: a row inserted (one in ten), a row deleted (one in ten), or
    // a pick in a random cell.
    void randomCommand(QRandomGenerator &random)
    {
        const int action = random.bounded(10);
        if (action == 0) {
            table_->insertRow();
        } else if (action == 1 && table_->contents().rowCount() > 1) {
            table_->selectCell(0, 1 + random.bounded(table_->contents().rowCount()));
            table_->deleteRow();
        } else if (action == 2) {
            // A log measured between 7 and 47 cm, now and then a few or one taken away.
            const int diameter = 700 + random.bounded(4000);
            const int pieces = random.bounded(5) == 0 ? -1 - random.bounded(3) : 1;
            table_->tally(random.bounded(3), random.bounded(table_->lists().lengths().count()),
                          QStringLiteral("%1.%2*%3")
                              .arg(diameter / 100)
                              .arg(diameter % 100, 2, 10, QLatin1Char('0'))
                              .arg(std::abs(pieces))
                              .prepend(pieces < 0 ? QStringLiteral("-") : QString()));
        } else {
            const int col = random.bounded(4);
            table_->selectCell(col, 1 + random.bounded(table_->contents().rowCount()));
            table_->pick(random.bounded(table_->lists().listOf(col)->count()));
        }
    }
    void pickText(int col, int row, const QString &text)
    {
        table_->selectCell(col, row);
        table_->pick(indexOf(col, text));
    }

    QTemporaryDir dir_;
    RecordingBoxes boxes_;
    std::unique_ptr<WorkTable> table_;
};

void TestWorkTable::init()
{
    QDir(dir_.path()).removeRecursively();
    const QString tab = dir_.path() + QStringLiteral("/tab/");
    WriteTableFile(tab + "porods.tab", Species.join("\r\n") + "\r\n");
    WriteTableFile(tab + "vkrug.tab", roundwoodTable());
    WriteTableFile(tab + "sr.tab", "Д\t1\t2\t3\r\n20\t22\t20\t18\r\n24\t25\t23\t21\r\n");
    WriteTableFile(tab + "sv.tab",
                   "Д\t1\t2\t3\r\n20\t0.30\t0.27\t0.24\r\n24\t0.45\t0.41\t0.37\r\n");
    WriteTableFile(tab + "er.tab", "Д\t1\t2\r\n16\t19\t17\r\n18\t20\t18\r\n");
    WriteTableFile(tab + "ev.tab", "Д\t1\t2\r\n16\t0.16\t0.14\r\n18\t0.21\t0.19\r\n");
    WriteTableFile(tab + "av.tab", "Д\t10\t12\r\n12\t0.05\t0.06\r\n14\t0.07\t0.08\r\n");
    boxes_.clear();
    table_ = std::make_unique<WorkTable>(TableFolder(tab), boxes_);
    table_->loadSpecies();
}

void TestWorkTable::materialStartsOneRow()
{
    QCOMPARE(table_->lists().counts().count(), 100);
    QVERIFY(!table_->contents().hasTable());
    QSignalSpy changed(table_.get(), &WorkTable::changed);
    QSignalSpy started(table_.get(), &WorkTable::newLotStarted);
    QSignalSpy moved(table_.get(), &WorkTable::currentCellMoved);
    table_->startMaterial(Material::Roundwood);

    QVERIFY(table_->contents().hasTable());
    QCOMPARE(table_->contents().material(), Material::Roundwood);
    QCOMPARE(Texts(table_->contents().rows()),
             (QList<QStringList>{{"Сосна", "3.0", "8", "     1", "0.01", "      0.0100"}}));
    QCOMPARE(table_->cursor().row(), 1);
    QCOMPARE(table_->cursor().col(), 0);
    QCOMPARE(changed.count(), 1); // once for the whole command
    QCOMPARE(started.count(), 1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(texts(table_->contents().totals()),
             (QStringList{"Сосна|      0.0100", "Итого по всем породам:     0.0100 м.куб."}));
    QVERIFY(table_->lists().tablePath().endsWith("vkrug.tab"));
    QCOMPARE(table_->contents().itemModel()->rowCount(), 1);
    QCOMPARE(table_->contents().totalsModel()->index(0, 1).data().toString(),
             QStringLiteral("      0.0100"));
    QVERIFY(boxes_.boxes.isEmpty());
}

void TestWorkTable::pickWritesAndLooksUp()
{
    table_->startMaterial(Material::Roundwood);
    const quint64 before = table_->contents().generation();
    QSignalSpy rowChanged(table_->contents().itemModel(), &QAbstractItemModel::dataChanged);
    pickText(DiameterCol, 1, QStringLiteral("24"));
    pickText(CountCol, 1, QStringLiteral("     5"));
    pickText(SpeciesCol, 1, QStringLiteral("Ель"));
    QCOMPARE(Texts(table_->contents().rows()).front(),
             (QStringList{"Ель", "3.0", "24", "     5", "0.4270", "      2.1350"}));
    QVERIFY(table_->contents().generation() > before);
    QVERIFY(!rowChanged.isEmpty());
    QCOMPARE(texts(table_->contents().totals()),
             (QStringList{"Ель|      2.1350", "Итого по всем породам:     2.1350 м.куб."}));

    // A pick outside the list or with no current row changes nothing.
    const quint64 now = table_->contents().generation();
    table_->pick(1000);
    table_->pick(-1);
    QCOMPARE(table_->contents().generation(), now);
}

void TestWorkTable::whipsCategoryFollowsTheRow()
{
    table_->startMaterial(Material::Whips);
    QVERIFY(table_->lists().whips() && table_->lists().hasCategoryTable());
    QCOMPARE(Texts(table_->contents().rows()).front(),
             (QStringList{"Сосна", "22", "20", "     1", "0.30", "      0.3000"}));
    pickText(LengthCol, 1, QStringLiteral("20")); // category 2
    QCOMPARE(table_->cursor().categoryNumber(), 2);
    QCOMPARE(Categories(table_->contents().rows()), QList<int>{2});
    table_->insertRow();
    pickText(LengthCol, 2, QStringLiteral("22")); // row 2: category 1
    QCOMPARE(Categories(table_->contents().rows()), (QList<int>{2, 1}));

    // Back in row 1 the count is looked up by row 1's category.
    pickText(CountCol, 1, QStringLiteral("     3"));
    QCOMPARE(table_->cursor().categoryNumber(), 2);
    QCOMPARE(Texts(table_->contents().rows()).front().mid(4),
             (QStringList{"0.27", "      0.8100"}));

    // A species without a category table is looked up by its length.
    pickText(SpeciesCol, 2, QStringLiteral("Ясень"));
    QVERIFY(!table_->lists().hasCategoryTable());
    QCOMPARE(Texts(table_->contents().rows())[1],
             (QStringList{"Ясень", "10", "12", "     1", "0.05", "      0.0500"}));
    QCOMPARE(Categories(table_->contents().rows()), (QList<int>{2, 0}));
    QCOMPARE(Categories(table_->contents().lot().rows), (QList<int>{2, 0}));
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
}

void TestWorkTable::insertAndDelete()
{
    table_->startMaterial(Material::Roundwood);
    table_->deleteRow(); // the only row stays
    QCOMPARE(table_->contents().rowCount(), 1);
    table_->insertRow();
    pickText(CountCol, 2, QStringLiteral("     2"));
    table_->insertRow(); // a copy of the last row, wherever the current cell is
    table_->selectCell(CountCol, 1);
    QCOMPARE(Texts(table_->contents().rows())[2], Texts(table_->contents().rows())[1]);
    pickText(CountCol, 3, QStringLiteral("     3"));
    QCOMPARE(texts(table_->contents().totals()).last(),
             QStringLiteral("Итого по всем породам:     0.0600 м.куб."));

    // Deleting row 2 of 3 moves row 3 up; the current cell stays and is selected anew.
    QSignalSpy moved(table_.get(), &WorkTable::currentCellMoved);
    table_->selectCell(CountCol, 2);
    table_->deleteRow();
    QCOMPARE(table_->contents().rowCount(), 2);
    QCOMPARE(table_->contents().cell(CountCol, 2), QStringLiteral("     3"));
    QCOMPARE(table_->cursor().row(), 2);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());

    // Deleting the last row moves the current cell up.
    table_->deleteRow();
    QCOMPARE(table_->contents().rowCount(), 1);
    QCOMPARE(table_->cursor().row(), 1);
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());

    // Down on the last row appends a copy; elsewhere it appends nothing.
    table_->arrowDown();
    QCOMPARE(table_->contents().rowCount(), 2);
    table_->selectCell(CountCol, 1);
    table_->arrowDown();
    QCOMPARE(table_->contents().rowCount(), 2);
}

void TestWorkTable::resetKeepsOneRow()
{
    table_->startMaterial(Material::Roundwood);
    table_->insertRow();
    table_->insertRow();
    table_->selectCell(DiameterCol, 3);
    QSignalSpy started(table_.get(), &WorkTable::newLotStarted);
    table_->startMaterial(Material::Whips);
    QCOMPARE(started.count(), 1);
    QCOMPARE(table_->contents().rowCount(), 1);
    QCOMPARE(table_->cursor().row(), 1);
    QCOMPARE(table_->cursor().col(), 0);
    QCOMPARE(table_->contents().material(), Material::Whips);
    QCOMPARE(Categories(table_->contents().rows()), QList<int>{1});
    QCOMPARE(texts(table_->contents().totals()),
             (QStringList{"Сосна|      0.3000", "Итого по всем породам:     0.3000 м.куб."}));

    // A material whose table is missing ends after its message; the rows stay as they were.
    boxes_.clear();
    QVERIFY_THROWS_EXCEPTION(ActionAborted, table_->startMaterial(Material::Poles));
    QCOMPARE(boxes_.boxes.size(), 1);
    QCOMPARE(table_->contents().rowCount(), 1);
    QVERIFY(table_->lists().tablePath().endsWith("vgerd.tab"));

    // The first table of the session without its volume table: the row stays unfilled, its
    // count empty as its other cells.
    QVERIFY(QFile::remove(dir_.path() + QStringLiteral("/tab/vkrug.tab")));
    WorkTable fresh(table_->lists().folder(), boxes_);
    fresh.loadSpecies();
    QVERIFY_THROWS_EXCEPTION(ActionAborted, fresh.startMaterial(Material::Roundwood));
    QCOMPARE(fresh.contents().rowCount(), 1);
    QCOMPARE(fresh.contents().cell(CountCol, 1), QString());
    QCOMPARE(fresh.contents().cell(SpeciesCol, 1), QString());
}

void TestWorkTable::lotRecomputedFromTheTables()
{
    table_->startMaterial(Material::Roundwood);
    Lot lot;
    lot.material = Material::Whips;
    // A row written without its volumes (by a script) is looked up, not counted as changed.
    lot.rows = Rows({{"Сосна", "20", "20", "     2", "old", "old"},
                     {"Ясень", "12", "14", "     1", "0.08", "      0.0800"},
                     {"Сосна", "20", "20", "     1", "", ""}},
                    {2, 0, 2});
    QSignalSpy moved(table_.get(), &WorkTable::currentCellMoved);
    const LotRecount recount = table_->setLot(lot);
    QVERIFY(recount.taken());
    QVERIFY(recount.listsLoaded);
    QCOMPARE(recount.changedRows, 1);
    QCOMPARE(Texts(table_->contents().rows())[0].mid(4), (QStringList{"0.27", "      0.5400"}));
    QCOMPARE(Texts(table_->contents().rows())[2].mid(4), (QStringList{"0.27", "      0.2700"}));
    QCOMPARE(Categories(table_->contents().rows()), (QList<int>{2, 0, 2}));
    QCOMPARE(table_->contents().material(), Material::Whips);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(table_->cursor().categoryNumber(), 2); // row 1 is current, with its own category
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
}

void TestWorkTable::lotWithUnknownSpeciesRefused()
{
    table_->startMaterial(Material::Roundwood);
    const QList<QStringList> before = Texts(table_->contents().rows());
    Lot lot;
    lot.rows =
        Rows({{"Сосна", "3.0", "8", "     1", "", ""}, {"Баобаб", "3.0", "8", "     1", "", ""}},
             {0, 0});
    const LotRecount recount = table_->setLot(lot);
    QVERIFY(!recount.taken());
    QCOMPARE(recount.refusedRow, 2);
    QVERIFY(recount.refusal.contains(QStringLiteral("Баобаб")));
    QCOMPARE(Texts(table_->contents().rows()), before);
}

void TestWorkTable::logsFollowTheirRowsWhenALotOpens()
{
    // As a spreadsheet writes a lot back: "4" for "4.0", "024" for "24", "23" for "23.0". The
    // rows take the tables' texts on opening, and their logs with them, so that the journal acts
    // on the rows and the lot saved opens again as the same lot.
    table_->startMaterial(Material::Roundwood);
    Lot lot;
    lot.rows = Rows({{"Сосна", "4", "024", "     3", "", ""}, {"Ель", "5", "30", "     1", "", ""}},
                    {0, 0});
    lot.logs = {LogOf("Сосна", "4", "024", 2300), LogOf("Сосна", "4", "024", 2480, 2),
                LogOf("Ель", "5", "30", 3050)};
    LotParse read = ParseLotFile(LotFileText(lot).replace("\t23.0\t", "\t23\t"));
    QVERIFY2(read.ok(), qPrintable(read.error));
    QVERIFY(table_->setLot(read.lot).taken());
    QCOMPARE(Texts(table_->contents().rows())[0].mid(0, 3), (QStringList{"Сосна", "4.0", "24"}));
    for (const TallyLog &log : table_->contents().logs())
        QCOMPARE(KeyOf(log),
                 KeyOf(table_->contents().rows()[log.species.text() == "Сосна" ? 0 : 1]));
    QCOMPARE(table_->rowOfLog(0), 1);
    QVERIFY(table_->removeLogs({1}).taken);
    QCOMPARE(table_->contents().rows()[0].count, 1);
    QVERIFY(logsFitTheRows());
    const LotParse saved = ParseLotFile(LotFileText(table_->contents().lot()));
    QVERIFY2(saved.ok(), qPrintable(saved.error));
    QCOMPARE(saved.lot, table_->contents().lot());

    // A measured diameter outside its row's class is refused, naming its line.
    lot.logs[1].hundredths = 5000;
    LotRecount recount = table_->setLot(ParseLotFile(LotFileText(lot)).lot);
    QVERIFY(!recount.taken());
    QCOMPARE(recount.refusedLog, 2);
    QCOMPARE(recount.refusal,
             QStringLiteral("замер 50.0 см не в ступени толщины 24 см своей строки"));
    QCOMPARE(recount.refusalInFile(LotLinesBeforeRows, 2).line, LotLinesBeforeRows + 2 + 2 + 2);
    QCOMPARE(table_->contents().rows()[0].count, 1); // the table is as it was

    // Whips: the nearest diameter of the species' list (of two as near, the larger).
    Lot whips;
    whips.material = Material::Whips;
    whips.rows = Rows({{"Сосна", "20", "20", "     2", "", ""}}, {2});
    whips.logs = {LogOf("Сосна", "20", "20", 2199, 1, 2), LogOf("Сосна", "20", "20", 2200, 1, 2)};
    recount = table_->setLot(whips);
    QCOMPARE(recount.refusedLog, 2);
    whips.logs[1].hundredths = 1800;
    QVERIFY(table_->setLot(whips).taken());
}

void TestWorkTable::randomEditsKeepTheTotalsOfTheRule()
{
    // Random picks, rows inserted and deleted on a roundwood lot: after every step the totals
    // kept row by row read exactly as the rule sums them from scratch.
    table_->startMaterial(Material::Roundwood);
    QRandomGenerator random(20261215);
    for (int step = 0; step < 3000; ++step) {
        randomCommand(random);
        if (step % 7 == 0)
            QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    }
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    QVERIFY(table_->contents().rowCount() > 10);
}

void TestWorkTable::irregularVolumesFallBackOnTheRule()
{
    // A negative volume and one too big to be summed in ten-thousandths: the rule itself.
    WriteTableFile(table_->lists().folder().filePath("vkrug.tab"),
                   "Д\t4.0\r\n20\t-0.5\r\n24\t9999999.9\r\n28\t0.3\r\n");
    table_->startMaterial(Material::Roundwood);
    for (const char *diameter : {"20", "24", "28"}) {
        table_->insertRow();
        pickText(DiameterCol, table_->contents().rowCount(), QString::fromLatin1(diameter));
        QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    }
    table_->setCellText(RowVolumeCol, 1, QStringLiteral("old total"));
    table_->selectCell(CountCol, 2);
    table_->pick(0);
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
}

void TestWorkTable::rowsWithoutAVolumeAreCounted()
{
    // Diameter 14 has no volume at 8.0 m in the fixture.
    table_->startMaterial(Material::Roundwood);
    QCOMPARE(WithoutVolumeLine(table_->contents().totals()), QString());
    pickText(LengthCol, 1, QStringLiteral("8.0"));
    pickText(DiameterCol, 1, QStringLiteral("14"));
    pickText(CountCol, 1, QStringLiteral("     7"));
    QCOMPARE(table_->contents().cell(RowVolumeCol, 1), QStringLiteral("нет"));
    QCOMPARE(WithoutVolumeLine(table_->contents().totals()),
             QStringLiteral("без объёма: 1 строка, 7 шт."));
    table_->insertRow();
    table_->insertRow();
    QCOMPARE(WithoutVolumeLine(table_->contents().totals()),
             QStringLiteral("без объёма: 3 строки, 21 шт."));
    for (int i = 0; i < 3; ++i)
        table_->insertRow();
    QCOMPARE(WithoutVolumeLine(table_->contents().totals()),
             QStringLiteral("без объёма: 6 строк, 42 шт."));
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    pickText(DiameterCol, 1, QStringLiteral("16"));
    QCOMPARE(WithoutVolumeLine(table_->contents().totals()),
             QStringLiteral("без объёма: 5 строк, 35 шт."));
}

void TestWorkTable::bigLots_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("10,000 rows") << 10000;
    QTest::newRow("100,000 rows") << 100000;
}

void TestWorkTable::bigLots()
{
    QFETCH(int, rows);
    table_->startMaterial(Material::Roundwood);
    Lot lot;
    QRandomGenerator random(rows);
    for (int r = 0; r < rows; ++r) {
        lot.rows.append(
            ItemRowOf({Species[random.bounded(Species.size())],
                       table_->lists().lengths().at(random.bounded(8)),
                       table_->lists().diameters().at(random.bounded(20)),
                       FormatInteger(1 + random.bounded(100), 6), QString(), QString()}));
    }
    QVERIFY(table_->setLot(lot).taken());
    QCOMPARE(table_->contents().rowCount(), rows);
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());

    pickText(CountCol, rows / 2, QStringLiteral("    77"));
    pickText(SpeciesCol, rows, QStringLiteral("Дуб"));
    table_->selectCell(0, 1);
    table_->deleteRow();
    table_->insertRow();
    QCOMPARE(table_->contents().rowCount(), rows);
    QCOMPARE(table_->contents().cell(CountCol, rows / 2 - 1), QStringLiteral("    77"));
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
}

void TestWorkTable::undoAndRedoEveryCommand()
{
    table_->startMaterial(Material::Whips);
    QVERIFY(!table_->history().canUndo()); // the first table is where the history begins
    QList<QStringList> states{snapshot()};
    const auto step = [&](const std::function<void()> &command) {
        command();
        states.append(snapshot());
    };
    step([&] { pickText(LengthCol, 1, QStringLiteral("20")); }); // category 2
    step([&] { pickText(CountCol, 1, QStringLiteral("     7")); });
    step([&] { table_->insertRow(); });
    step([&] { pickText(SpeciesCol, 2, QStringLiteral("Ясень")); });
    step([&] { pickText(DiameterCol, 1, QStringLiteral("24")); }); // category 1 again
    step([&] {
        table_->selectCell(0, 1);
        table_->deleteRow();
    });
    step([&] { table_->arrowDown(); });
    step([&] {
        LotDetails details;
        details.value(DetailField::Quarter) = QStringLiteral("12");
        details.value(DetailField::MeasuredOn) = QStringLiteral("2026-12-15");
        table_->setDetails(details);
    });
    QVERIFY(table_->history().canUndo());

    QSignalSpy changed(table_.get(), &WorkTable::changed);
    for (qsizetype k = states.size() - 1; k > 0; --k) {
        table_->undo();
        QCOMPARE(snapshot(), states[k - 1]);
        QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    }
    QVERIFY(!table_->history().canUndo());
    QCOMPARE(changed.count(), states.size() - 1);
    // The look-up state follows the current row: a count picked now uses its category.
    QCOMPARE(table_->cursor().categoryNumber(),
             Categories(table_->contents().rows()).value(table_->cursor().row() - 1));
    for (qsizetype k = 1; k < states.size(); ++k) {
        table_->redo();
        QCOMPARE(snapshot(), states[k]);
    }
    QVERIFY(!table_->history().canRedo());

    // A new command after an undo leaves nothing to redo.
    table_->undo();
    QVERIFY(table_->history().canRedo());
    table_->insertRow();
    QVERIFY(!table_->history().canRedo());
}

void TestWorkTable::aListenerThatRaisesLeavesTheHistorySound()
{
    // The listeners are told after the command's step joined the history: one that raises ends
    // that command's call, and the next command records a step of its own.
    table_->startMaterial(Material::Roundwood);
    bool raise = true;
    connect(table_.get(), &WorkTable::changed, this, [&] {
        if (std::exchange(raise, false))
            throw Error(QStringLiteral("слушатель"));
    });
    QVERIFY_THROWS_EXCEPTION(Error, table_->insertRow());
    QCOMPARE(table_->contents().rowCount(), 2);
    QCOMPARE(table_->history().undoLabel(), QStringLiteral("новая строка"));
    table_->deleteRow();
    QCOMPARE(table_->history().undoLabel(), QStringLiteral("удаление строки 1"));
    table_->undo();
    QCOMPARE(table_->contents().rowCount(), 2);
    QCOMPARE(table_->history().redoLabel(), QStringLiteral("удаление строки 1"));
    table_->undo();
    QCOMPARE(table_->contents().rowCount(), 1);
}

void TestWorkTable::undoANewTableAndAnOpenedLot()
{
    table_->startMaterial(Material::Roundwood);
    table_->insertRow();
    pickText(DiameterCol, 2, QStringLiteral("24"));
    LotDetails details;
    details.value(DetailField::Organization) = QStringLiteral("Лесхоз");
    table_->setDetails(details);
    const QStringList roundwood = snapshot();
    QSignalSpy replaced(table_.get(), &WorkTable::lotReplacedByHistory);

    table_->startMaterial(Material::Whips);
    const QStringList whips = snapshot();
    QVERIFY(table_->contents().details().isEmpty()); // a new lot
    table_->undo();
    QCOMPARE(snapshot(), roundwood);
    QCOMPARE(replaced.count(), 1);
    QVERIFY(!table_->lists().whips());
    QVERIFY(table_->lists().tablePath().endsWith("vkrug.tab"));
    QCOMPARE(table_->lists().lengths().at(0), QStringLiteral("3.0")); // the material's lists again
    pickText(CountCol, 2, QStringLiteral("     2")); // and it works on in roundwood
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    table_->undo();
    table_->redo();
    table_->undo();
    QCOMPARE(snapshot(), roundwood);

    Lot lot;
    lot.material = Material::Whips;
    lot.rows = Rows({{"Сосна", "20", "20", "     2", "", ""}}, {2});
    lot.details.value(DetailField::Place) = QStringLiteral("Нижний склад");
    table_->setLot(lot);
    QCOMPARE(table_->contents().details(), lot.details);
    const QStringList opened = snapshot();
    table_->undo();
    QCOMPARE(snapshot(), roundwood);
    table_->redo();
    QCOMPARE(snapshot(), opened);
    QVERIFY(table_->lists().whips());
    QCOMPARE(table_->cursor().categoryNumber(), 2);
    QVERIFY(whips != opened);
}

void TestWorkTable::randomCommandsUndoneAndRedone()
{
    // Random commands, undos and redos: each undo and redo gives back exactly the lot it left.
    table_->startMaterial(Material::Roundwood);
    QList<QStringList> states{snapshot()};
    qsizetype at = 0;
    QRandomGenerator random(17);
    for (int step = 0; step < 2000; ++step) {
        const int action = random.bounded(6);
        if (action == 0 && at > 0) {
            table_->undo();
            QCOMPARE(snapshot(), states[--at]);
        } else if (action == 1 && at + 1 < states.size()) {
            table_->redo();
            QCOMPARE(snapshot(), states[++at]);
        } else {
            const quint64 before = table_->contents().generation();
            randomCommand(random);
            if (table_->contents().generation() != before) {
                states.resize(++at);
                states.append(snapshot());
            }
        }
        QVERIFY(logsFitTheRows());
    }
    QVERIFY(!table_->contents().logs().isEmpty());
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
}

void TestWorkTable::roundwoodDiameterClass_data()
{
    // Below 14 cm the class is the whole centimetre, half a centimetre counting as the next;
    // from 14 cm the classes are even, and a remainder of 1 cm or more counts as the next.
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<int>("diameterClass");
    const std::pair<int, int> cases[] = {
        {300, 3},   {349, 3},   {350, 4},   {1149, 11},   {1150, 12},   {1249, 12},   {1300, 13},
        {1349, 13}, {1350, 14}, {1399, 14}, {1400, 14},   {1499, 14},   {1500, 16},   {1599, 16},
        {1600, 16}, {1699, 16}, {1700, 18}, {2399, 24},   {2460, 24},   {2499, 24},   {2500, 26},
        {2000, 20}, {2099, 20}, {2100, 22}, {11999, 120}, {12000, 120}, {12100, 122},
    };
    for (const auto &[hundredths, diameterClass] : cases)
        QTest::addRow("%d", hundredths) << hundredths << diameterClass;
}

void TestWorkTable::roundwoodDiameterClass()
{
    QFETCH(int, hundredths);
    QFETCH(int, diameterClass);
    QCOMPARE(RoundwoodDiameterClass(hundredths), diameterClass);
}

void TestWorkTable::tallyEntryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hundredths"); // 0: refused
    QTest::addColumn<int>("pieces");
    QTest::newRow("diameter") << "24" << 2400 << 1;
    QTest::newRow("point") << "24.6" << 2460 << 1;
    QTest::newRow("comma") << "24,6" << 2460 << 1;
    QTest::newRow("hundredths") << "24,65" << 2465 << 1;
    QTest::newRow("five") << "24*5" << 2400 << 5;
    QTest::newRow("away") << "-24" << 2400 << -1;
    QTest::newRow("blanks") << " - 24 * 3 " << 2400 << -3;
    QTest::newRow("many") << "8*999999" << 800 << 999999;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("word") << "сосна" << 0 << 0;
    QTest::newRow("zero") << "0" << 0 << 0;
    QTest::newRow("zero pieces") << "24*0" << 0 << 0;
    QTest::newRow("too many") << "24*1000000" << 0 << 0;
    QTest::newRow("lone point") << "24." << 0 << 0;
    QTest::newRow("three decimals") << "24.123" << 0 << 0;
    QTest::newRow("exponent") << "2e1" << 0 << 0;
    QTest::newRow("plus") << "+24" << 0 << 0;
    QTest::newRow("too thick") << "10000" << 0 << 0;
    QTest::newRow("two signs") << "--24" << 0 << 0;
}

void TestWorkTable::tallyEntryText()
{
    QFETCH(QString, text);
    QFETCH(int, hundredths);
    QFETCH(int, pieces);
    const std::optional<TallyEntry> entry = ParseTallyEntry(text);
    if (hundredths == 0) {
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    QCOMPARE(*entry, (TallyEntry{hundredths, pieces}));
}

void TestWorkTable::tallyInputForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts"); // species, length, entry
    QTest::newRow("a diameter") << "24.3" << QStringList{"", "", "24.3"};
    QTest::newRow("five of one class") << " 24*5 " << QStringList{"", "", "24*5"};
    QTest::newRow("one taken away") << "-24" << QStringList{"", "", "-24"};
    QTest::newRow("a species first") << "е24" << QStringList{"е", "", "24"};
    QTest::newRow("a longer beginning") << "Лис 30,5*2" << QStringList{"Лис", "", "30,5*2"};
    QTest::newRow("a species taking one away") << "е-24" << QStringList{"е", "", "-24"};
    QTest::newRow("a length") << "/6" << QStringList{"", "6", ""};
    QTest::newRow("a length with a comma") << "/ 6,5" << QStringList{"", "6.5", ""};
    QTest::newRow("a length and a log") << "/6 24" << QStringList{"", "6", "24"};
    QTest::newRow("all three") << "б/4 18.2" << QStringList{"б", "4", "18.2"};
    QTest::newRow("a length before the entry") << "6/24.3" << QStringList{"", "6", "24.3"};
    QTest::newRow("a species, a length, the entry")
        << "е6,5/ 24*2" << QStringList{"е", "6.5", "24*2"};
    QTest::newRow("a species alone") << "ель" << QStringList{"ель", "", ""};
    QTest::newRow("no entry") << "24 см" << QStringList{"", "", "24 см"};
}

void TestWorkTable::tallyInputForms()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    const TallyInput input = SplitTallyInput(text);
    QCOMPARE((QStringList{input.species, input.length, input.entry}), parts);
    // The species by the beginning of its name: one, or the names it leaves open.
    QStringList candidates;
    QCOMPARE(SpeciesByBeginning(Species, QStringLiteral("е")), 1);
    QCOMPARE(SpeciesByBeginning(Species, QStringLiteral("БЕРЁ")), 6);
    QCOMPARE(SpeciesByBeginning(Species, QStringLiteral("л"), &candidates), -1);
    QCOMPARE(candidates, (QStringList{"Лиственница", "Липа"}));
    QCOMPARE(SpeciesByBeginning(Species, QStringLiteral("лис")), 2);
    QCOMPARE(SpeciesByBeginning(Species, QStringLiteral("ю"), &candidates), -1);
    QVERIFY(candidates.isEmpty());
    QCOMPARE(SpeciesByBeginning({"Ель", "Ель голубая"}, QStringLiteral("ель")), 0);
}

void TestWorkTable::speciesAndLengthTypedIntoTheTally()
{
    // The species and the length typed into the entry itself: chosen as the lists choose them,
    // for this log and the next; a line of nothing else counts nothing.
    table_->startMaterial(Material::Roundwood);
    WorkTable::TallyOutcome outcome = table_->tally(0, 1, "е24");
    QVERIFY(outcome.taken);
    QCOMPARE(outcome.message, QStringLiteral("Ель 4.0 × 24 → 1 шт."));
    QCOMPARE(outcome.species, 1);
    QCOMPARE(outcome.length, 1); // the length stays by its text
    outcome = table_->tally(1, 1, "/6");
    QVERIFY(outcome.taken);
    QCOMPARE(outcome.message, QStringLiteral("Длина 6.0"));
    QCOMPARE(outcome.length, 3);
    QCOMPARE(table_->contents().logs().size(), 1);
    outcome = table_->tally(1, 3, "лис/7 30.1");
    QCOMPARE(outcome.message, QStringLiteral("Лиственница 7.0 × 30 → 1 шт."));
    QCOMPARE((std::pair{outcome.species, outcome.length}), (std::pair{2, 4}));
    outcome = table_->tally(2, 4, "3/8.4");
    QCOMPARE(outcome.message, QStringLiteral("Лиственница 3.0 × 8 → 1 шт."));
    QCOMPARE(outcome.length, 0);
    table_->undo();
    outcome = table_->tally(2, 4, "с");
    QCOMPARE(outcome.message, QStringLiteral("Сосна"));
    QCOMPARE(table_->contents().logs().size(), 2);
    QCOMPARE(table_->history().undoCount(), 2); // two logs: a choice is no step

    // Refused, and nothing changes.
    const QStringList before = snapshot();
    const std::pair<const char *, const char *> refusals[] = {
        {"л24", "Порода на «л»: Лиственница, Липа — уточните"},
        {"ю24", "Породы на «ю» нет"},
        {"/12", "Длины «12» нет (3.0–10.0)"},
        {"е/12 24", "Длины «12» нет (3.0–10.0)"},
        {"е24х", "Не понято «е24х»: введите диаметр в сантиметрах, например 24, 24*5 или -24"},
        {"двадцать", "Не понято «двадцать»: введите диаметр в сантиметрах, например 24, 24*5 "
                     "или -24"},
    };
    for (const auto &[text, message] : refusals) {
        outcome = table_->tally(0, 0, QString::fromUtf8(text));
        QVERIFY(!outcome.taken);
        QCOMPARE(outcome.message, QString::fromUtf8(message));
    }
    QCOMPARE(snapshot(), before);
}

void TestWorkTable::nearestDiameter_data()
{
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<int>("index"); // in 8, 10, 12; -1 outside
    QTest::newRow("equal") << 1000 << 1;
    QTest::newRow("tie goes up") << 900 << 1;
    QTest::newRow("nearer below") << 899 << 0;
    QTest::newRow("half a step below") << 700 << 0;
    QTest::newRow("beyond the bottom") << 699 << -1;
    QTest::newRow("half a step above") << 1300 << 2;
    QTest::newRow("beyond the top") << 1301 << -1;
}

void TestWorkTable::nearestDiameter()
{
    QFETCH(int, hundredths);
    QFETCH(int, index);
    QCOMPARE(NearestDiameterIndex({"8", "10", "12"}, hundredths), index);
}

void TestWorkTable::tallyCountsLogsIntoTheirRows()
{
    // Some hundreds of logs, each counted into the row of its species, length and class; the
    // rows and totals are those of the same lot entered row by row.
    table_->startMaterial(Material::Roundwood);
    const QStringList lengths = table_->lists().lengths().items;
    QMap<std::tuple<int, int, int>, int> expected; // species, length, class → count
    QList<std::tuple<int, int, int>> order;
    QRandomGenerator random(5);
    const int undoBefore = table_->history().undoCount();
    for (int log = 0; log < 400; ++log) {
        const int species = random.bounded(4);
        const int length = random.bounded(static_cast<int>(lengths.size()));
        const int measured = 1350 + random.bounded(3150); // 13.50 to 44.99 cm: even classes
        const int pieces = random.bounded(10) == 0 ? 2 + random.bounded(200) : 1;
        QString text = QString::number(measured / 100.0, 'f', 1);
        if (random.bounded(2))
            text.replace(u'.', u',');
        if (pieces > 1)
            text += QStringLiteral("*%1").arg(pieces);
        const WorkTable::TallyOutcome outcome = table_->tally(species, length, text);
        QVERIFY2(outcome.taken, qPrintable(outcome.message));
        const int diameterClass = RoundwoodDiameterClass(
            QString(text).replace(u',', u'.').section(u'*', 0, 0).toDouble() * 100 + 0.5);
        const auto key = std::make_tuple(species, length, diameterClass);
        if (!expected.contains(key))
            order.append(key);
        expected[key] += pieces;
        QCOMPARE(table_->cursor().row(), outcome.row);
        QVERIFY2(outcome.message.endsWith(QStringLiteral(" → %1 шт.").arg(expected[key])),
                 qPrintable(outcome.message));
    }
    QCOMPARE(table_->history().undoCount(), undoBefore + 400); // one step each

    // The same lot entered as rows: the first log took the place of the start row.
    QList<QStringList> rows;
    for (const auto &key : order) {
        const auto &[species, length, diameterClass] = key;
        ItemRow row = ItemRowOf({Species[species], lengths[length], QString::number(diameterClass),
                                 FormatInteger(expected[key], 6), QString(), QString()});
        LookupRowVolume(table_->lists().tablePath(), row, std::nullopt);
        rows.append(ItemRowTexts(row));
    }
    QCOMPARE(Texts(table_->contents().rows()), rows);
    QCOMPARE(texts(table_->contents().totals()), texts(SumTotals(rows, Species)));
    QVERIFY(std::any_of(rows.cbegin(), rows.cend(),
                        [](const QStringList &row) { return row[CountCol].toInt() > 100; }));
}

void TestWorkTable::tallyTakesLogsAwayAndRefuses()
{
    table_->startMaterial(Material::Roundwood); // diameters 8 to 46 by 2
    QCOMPARE(table_->tally(0, 0, "8").message, QStringLiteral("Сосна 3.0 × 8 → 1 шт."));
    QCOMPARE(table_->contents().rowCount(), 1); // in place of the start row
    QCOMPARE(table_->tally(0, 0, "24*3").message, QStringLiteral("Сосна 3.0 × 24 → 3 шт."));
    QCOMPARE(table_->tally(0, 0, "-24,9").message, QStringLiteral("Сосна 3.0 × 24 → 2 шт."));
    QCOMPARE(table_->contents().rowCount(), 2);
    // Never below zero: the row goes.
    const WorkTable::TallyOutcome gone = table_->tally(0, 0, "-24*5");
    QVERIFY(gone.taken);
    QCOMPARE(gone.message, QStringLiteral("Сосна 3.0 × 24 → 0 шт., строка убрана"));
    QCOMPARE(table_->contents().rowCount(), 1);
    table_->undo();
    QCOMPARE(Texts(table_->contents().rows())[1][CountCol], QStringLiteral("     2"));

    // Refused, and nothing changes: a diameter outside the table or no class of it, a text that
    // is no entry, a row to take from that is not there, the only row of the lot.
    const QStringList before = snapshot();
    const int steps = table_->history().undoCount();
    const std::pair<const char *, const char *> refusals[] = {
        {"5", "Диаметра 5 см нет в таблице (8–46 см)"},
        {"13", "Диаметра 13 см нет в таблице (8–46 см)"},
        {"47", "Диаметра 47 см нет в таблице (8–46 см)"},
        {"двадцать", "Не понято «двадцать»: введите диаметр в сантиметрах, например 24, 24*5 "
                     "или -24"},
        {"-30", "Строки Сосна 3.0 × 30 нет: убавлять нечего"},
        {"24*999999", "В строке не больше 999999 шт."},
    };
    for (const auto &[text, message] : refusals) {
        const WorkTable::TallyOutcome outcome = table_->tally(0, 0, QString::fromUtf8(text));
        QVERIFY(!outcome.taken);
        QCOMPARE(outcome.message, QString::fromUtf8(message));
    }
    QCOMPARE(snapshot(), before);
    QCOMPARE(table_->history().undoCount(), steps);
    table_->selectCell(0, 2);
    table_->deleteRow();
    QVERIFY(!table_->tally(0, 0, "-8*5").taken); // the first row is the only one
    QCOMPARE(table_->contents().rowCount(), 1);
}

void TestWorkTable::tallyOfWhipsByCategory()
{
    // Whips of a species with categories: the length stands for its category, the diameter
    // goes to the nearest the table has, and the length written is that category's at it.
    table_->startMaterial(Material::Whips);
    QCOMPARE(table_->tallyLengths(0), (QStringList{"22", "20", "18"}));
    const WorkTable::TallyOutcome outcome = table_->tally(0, 1, "23");
    QCOMPARE(outcome.message, QStringLiteral("Сосна 23 × 24 → 1 шт."));
    QCOMPARE(Texts(table_->contents().rows()),
             (QList<QStringList>{{"Сосна", "23", "24", "     1", "0.41", "      0.4100"}}));
    QCOMPARE(Categories(table_->contents().rows()), (QList<int>{2}));
    QCOMPARE(table_->tally(0, 1, "24,5").message, QStringLiteral("Сосна 23 × 24 → 2 шт."));
    // The same diameter in another category is another row.
    QCOMPARE(table_->tally(0, 0, "24").message, QStringLiteral("Сосна 25 × 24 → 1 шт."));
    QCOMPARE(Categories(table_->contents().rows()), (QList<int>{2, 1}));
    // A species without categories is counted by its own lengths.
    QCOMPARE(table_->tallyLengths(10), (QStringList{"10", "12"}));
    QCOMPARE(table_->tally(10, 1, "13").message, QStringLiteral("Ясень 12 × 14 → 1 шт."));
    QCOMPARE(Texts(table_->contents().rows()).last().mid(4), (QStringList{"0.08", "      0.0800"}));
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
}

void TestWorkTable::mergeEqualRows()
{
    // Rows 1 and 3 are equal, as are 2 and 4; row 5 differs by its length only.
    table_->startMaterial(Material::Roundwood);
    table_->insertRow();
    pickText(DiameterCol, 2, QStringLiteral("24"));
    table_->insertRow();
    pickText(DiameterCol, 3, QStringLiteral("8"));
    pickText(CountCol, 3, QStringLiteral("     7"));
    table_->insertRow();
    pickText(DiameterCol, 4, QStringLiteral("24"));
    pickText(CountCol, 4, QStringLiteral("    99"));
    table_->insertRow();
    pickText(LengthCol, 5, QStringLiteral("4.0"));
    const QStringList before = snapshot();
    const int steps = table_->history().undoCount();

    QCOMPARE(table_->mergeEqualRows(), 2);
    QCOMPARE(table_->contents().rowCount(), 3);
    QCOMPARE(Texts(table_->contents().rows())[0].mid(0, 4),
             (QStringList{"Сосна", "3.0", "8", "     8"}));
    QCOMPARE(Texts(table_->contents().rows())[1].mid(0, 4),
             (QStringList{"Сосна", "3.0", "24", "   100"}));
    QCOMPARE(Texts(table_->contents().rows())[2][LengthCol], QStringLiteral("4.0"));
    QList<ItemRow> looked = table_->contents().rows();
    for (ItemRow &row : looked)
        LookupRowVolume(table_->lists().tablePath(), row, std::nullopt);
    QCOMPARE(Texts(table_->contents().rows()), Texts(looked)); // volumes of the merged counts
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    QCOMPARE(table_->history().undoCount(), steps + 1);
    QCOMPARE(table_->mergeEqualRows(), 0); // nothing more to merge, no step
    QCOMPARE(table_->history().undoCount(), steps + 1);
    table_->undo();
    QCOMPARE(snapshot(), before);
}

void TestWorkTable::logBookkeepingOnItsOwn()
{
    // Logs of two keys; rows of them and one counted by hand.
    TallyJournal journal;
    journal.reset({LogOf("Сосна", "4.0", "24", 2430), LogOf("Ель", "4.0", "30", 3010),
                   LogOf("Сосна", "4.0", "24", 2350, 3), LogOf("Сосна", "4.0", "24", 2410)});
    const QList<ItemRow> rows = Rows({{"Сосна", "4.0", "24", "     4", "", ""},
                                      {"Ель", "4.0", "30", "     2", "", ""},
                                      {"Сосна", "4.0", "24", "     1", "", ""}},
                                     {0, 0, 0});
    const RowKey pine = KeyOf(rows[0]);
    QCOMPARE(PiecesOfKey(rows, pine), 5);

    // Pieces go from the newest logs; the last may give a part of its own.
    LogsGiven given = NewestLogsGiving(journal, pine, 1);
    QCOMPARE(given.whole, (QList<qsizetype>{3}));
    QCOMPARE(given.partial, -1);
    given = NewestLogsGiving(journal, pine, 3);
    QCOMPARE(given.whole, (QList<qsizetype>{3}));
    QCOMPARE(given.partial, 2);
    QCOMPARE(given.partialKeeps, 1);
    given = NewestLogsGiving(journal, pine, 9);
    QCOMPARE(given.whole, (QList<qsizetype>{0, 2, 3}));

    // A row reduced or removed loses pieces; a row grown or of no logs does not.
    ItemRow fewer = rows[1];
    fewer.count = 1;
    ItemRow more = rows[0];
    more.count = 9;
    const std::vector<TableChange> changes{RowEdit{1, rows[0], more}, RowEdit{2, rows[1], fewer},
                                           RowsRemoved{2, {rows[2]}}};
    QCOMPARE(KeysThatLostPieces(changes, journal), (QList<RowKey>{KeyOf(rows[1]), pine}));

    // Taken out of the lot: a key's pieces leave its first rows first; the changes are listed
    // from the last row up.
    const LogRemoval removal = PlanLogRemoval(rows, journal, {1, 2});
    QCOMPARE(removal.pieces, 4);
    QCOMPARE(removal.counts, (QList<std::pair<int, int>>{{1, 1}, {0, 1}}));
    QCOMPARE(PlanLogRemoval(rows, journal, {0, 1, 2, 3}).counts,
             (QList<std::pair<int, int>>{{2, 0}, {1, 1}, {0, 0}}));
    QVERIFY(!removal.leavesNoRow);
    QVERIFY(PlanLogRemoval({fewer}, journal, {1}).leavesNoRow);
    QCOMPARE(LogRemovalLabel(journal, {2}, 3), "убрана запись № 3: Сосна 4.0, 23.5 → 24, 3 шт.");
    QCOMPARE(LogRemovalLabel(journal, {1, 2}, 4), "убрано записей: 2 (№ 2, 3), 4 шт.");

    // Opening a lot gives the logs their rows' keys.
    QList<TallyLog> logs{LogOf("Сосна", "4", "024", 2430), LogOf("Ель", "4.0", "30", 3010)};
    FollowRowKeys(logs, {{KeyOf(logs[0]), {RowText(u"4.0"), RowText(u"24")}}});
    QCOMPARE(KeyOf(logs[0]), pine);
    QCOMPARE(KeyOf(logs[1]), KeyOf(rows[1]));

    // The class of the measure: round timber by the rule, whips by the nearest of the list.
    QVERIFY(LogInItsClass(LogOf("Сосна", "4.0", "24", 2300), false, std::nullopt));
    QVERIFY(!LogInItsClass(LogOf("Сосна", "4.0", "24", 2299), false, std::nullopt));
    QVERIFY(!LogInItsClass(LogOf("Сосна", "4.0", "24", 2500), false, std::nullopt));
    const QStringList whips{"20", "24"};
    QVERIFY(LogInItsClass(LogOf("Сосна", "20", "20", 2199), true, whips));
    QVERIFY(!LogInItsClass(LogOf("Сосна", "20", "20", 2200), true, whips));
    QVERIFY(LogInItsClass(LogOf("Сосна", "20", "20", 9000), true, std::nullopt));
}

void TestWorkTable::firstLogTakesTheStartRowsPlace()
{
    // The row a table starts with is no log: the first log counted replaces it, one step back
    // brings it again.
    table_->startMaterial(Material::Roundwood);
    QVERIFY(table_->contents().holdsOnlyTheStartingRow());
    const QStringList started = snapshot();
    QCOMPARE(Texts(table_->contents().rows())[0].mid(0, 4),
             (QStringList{"Сосна", "3.0", "8", "     1"}));
    QVERIFY(!table_->tally(0, 0, "-8").taken); // nothing to take away from it
    QCOMPARE(table_->tally(0, 0, "8*2").message, QStringLiteral("Сосна 3.0 × 8 → 2 шт."));
    QCOMPARE(table_->contents().rowCount(), 1);
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    table_->undo();
    QCOMPARE(snapshot(), started);
    table_->redo();
    QCOMPARE(Texts(table_->contents().rows())[0][CountCol], QStringLiteral("     2"));
    table_->undo();
    QCOMPARE(table_->tally(1, 1, "24").message, QStringLiteral("Ель 4.0 × 24 → 1 шт."));
    QCOMPARE(table_->contents().rowCount(), 1);
    QCOMPARE(Texts(table_->contents().rows())[0].mid(0, 4),
             (QStringList{"Ель", "4.0", "24", "     1"}));
    QCOMPARE(Categories(table_->contents().rows()), QList<int>{0});
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());

    // A species and a length picked in it, as the tally panel takes them from the current
    // row, keep it a starting row: the logs counted are the lot's only pieces, and undoing the
    // picks and the logs brings it back as it was started.
    table_->startMaterial(Material::Roundwood);
    const int steps = table_->history().undoCount();
    pickText(SpeciesCol, 1, QStringLiteral("Ель"));
    pickText(LengthCol, 1, QStringLiteral("4.0"));
    QVERIFY(table_->contents().holdsOnlyTheStartingRow());
    for (const char *entry : {"24.3", "30.1", "18.7"})
        QVERIFY(table_->tally(1, 1, entry).taken);
    qint64 pieces = 0;
    for (const ItemRow &row : table_->contents().rows())
        pieces += row.count;
    QCOMPARE(pieces, 3);
    QCOMPARE(table_->contents().logs().size(), 3);
    while (table_->history().undoCount() > steps)
        table_->undo();
    QCOMPARE(Texts(table_->contents().rows())[0].mid(0, 4),
             (QStringList{"Сосна", "3.0", "8", "     1"}));
    QVERIFY(table_->contents().holdsOnlyTheStartingRow());
    table_->redo();
    QVERIFY(table_->contents().holdsOnlyTheStartingRow());

    // A start row given a diameter or a count is the lot's: the logs go below it.
    table_->startMaterial(Material::Roundwood);
    pickText(DiameterCol, 1, QStringLiteral("8")); // the same diameter again: still chosen
    QVERIFY(!table_->contents().holdsOnlyTheStartingRow());
    table_->undo();
    QVERIFY(table_->contents().holdsOnlyTheStartingRow());
    pickText(CountCol, 1, QStringLiteral("     1")); // the same count again: still picked
    QVERIFY(!table_->contents().holdsOnlyTheStartingRow());
    table_->tally(0, 0, "24");
    QCOMPARE(table_->contents().rowCount(), 2);
    // So is a lot of one row opened from a file.
    Lot lot = table_->contents().lot();
    lot.rows.removeLast();
    table_->setLot(lot);
    QVERIFY(!table_->contents().holdsOnlyTheStartingRow());
    table_->tally(0, 0, "24");
    QCOMPARE(table_->contents().rowCount(), 2);
}

void TestWorkTable::marksSurviveTheHistorysLimit()
{
    // Past the limit of the history every step drops the oldest; a mark still stands for the
    // steps after it.
    table_->startMaterial(Material::Roundwood);
    table_->selectCell(CountCol, 1);
    for (int i = 0; i < 10010; ++i)
        table_->pick(i % 5);
    const int full = table_->history().undoCount();
    QCOMPARE(table_->contents().cell(CountCol, 1), QStringLiteral("     5"));

    quint64 mark = table_->history().mark();
    for (int i = 10; i < 13; ++i)
        table_->pick(i);
    QCOMPARE(table_->history().undoCount(), full);
    table_->undoTo(mark);
    QCOMPARE(table_->contents().cell(CountCol, 1), QStringLiteral("     5"));
    QVERIFY(!table_->history().canRedo());

    mark = table_->history().mark();
    for (int i = 20; i < 24; ++i)
        table_->pick(i);
    table_->joinStepsSince(mark);
    QCOMPARE(table_->history().undoCount(), full - 3);
    table_->undo();
    QCOMPARE(table_->contents().cell(CountCol, 1), QStringLiteral("     5"));
    table_->redo();
    QCOMPARE(table_->contents().cell(CountCol, 1), QStringLiteral("    24"));
    table_->undoTo(table_->history().mark()); // no steps since: nothing happens
    QCOMPARE(table_->contents().cell(CountCol, 1), QStringLiteral("    24"));
}

void TestWorkTable::typingEndsOnAChoice_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sinceLastPause");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    const QStringList species{"Берёза", "Клён", "Липа", "Ясень"};
    const QStringList counts{"     1", "     2", "    15", "    24"};
    QTest::newRow("the whole text is an item") << counts << "24"
                                               << "4" << 1 << 3 << 0;
    QTest::newRow("an item regardless of case") << species << "ЯСЕНЬ"
                                                << "ЯСЕНЬ" << 0 << 3 << 0;
    QTest::newRow("the item shown after pauses") << species << "кллбегяс"
                                                 << "яс" << 3 << 3 << 0;
    QTest::newRow("the item shown does not begin so") << species << "яю"
                                                      << "ю" << 3 << -1 << 0;
    QTest::newRow("nothing selected") << species << "ю"
                                      << "ю" << -1 << -1 << 0;
    QTest::newRow("a count beyond the list") << counts << "150"
                                             << "50" << 2 << -1 << 150;
    QTest::newRow("a count beyond what a row holds") << counts << "1000000"
                                                     << "1000000" << -1 << -1 << 0;
    QTest::newRow("no count in another list") << species << "150"
                                              << "150" << -1 << -1 << 0;
}

void TestWorkTable::typingEndsOnAChoice()
{
    QFETCH(QStringList, items);
    QFETCH(QString, typed);
    QFETCH(QString, sinceLastPause);
    QFETCH(int, selected);
    QFETCH(int, index);
    QFETCH(int, count);
    const TypingChoice choice =
        ChoiceAtTypingEnd(items, typed, sinceLastPause, selected, items.front().startsWith(u' '));
    QCOMPARE(choice.index, index);
    QCOMPARE(choice.count, count);
}

void TestWorkTable::typedTextChoosesAnItem_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("chosen");
    const QStringList lengths{"6.0", "6.1", "6.5", "16.0"};
    const QStringList species{"Лиственница", "Липа", "Ель"};
    QTest::newRow("equal in value stays") << lengths << "6" << 0 << 0;
    QTest::newRow("equal in value chosen") << lengths << "6" << 2 << 0;
    QTest::newRow("the whole text") << lengths << "6.5" << 0 << 2;
    QTest::newRow("a beginning") << lengths << "1" << 0 << 3;
    QTest::newRow("a point more is the same number") << lengths << "6." << 1 << 0;
    QTest::newRow("no item") << lengths << "7" << 1 << -1;
    QTest::newRow("a name's beginning") << species << "ли" << 2 << 0;
    QTest::newRow("a longer beginning") << species << "лип" << 0 << 1;
    QTest::newRow("a beginning the current has") << species << "ли" << 1 << 1;
    QTest::newRow("a whole name") << species << "ЕЛЬ" << 0 << 2;
}

void TestWorkTable::typedTextChoosesAnItem()
{
    QFETCH(QStringList, items);
    QFETCH(QString, typed);
    QFETCH(int, current);
    QFETCH(int, chosen);
    QCOMPARE(ItemChosenByTyping(items, typed, current), chosen);
}

void TestWorkTable::logPlacedByTheTallysRule_data()
{
    QTest::addColumn<bool>("whips");
    QTest::addColumn<bool>("categories");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("lengthIndex");
    QTest::addColumn<QString>("place"); // "diameter|length|category", or the refusal

    QTest::newRow("roundwood: its class") << false << false << "24.9" << 1 << "24|5.0|0";
    QTest::newRow("roundwood: the next class") << false << false << "25" << 0 << "26|4.0|0";
    QTest::newRow("roundwood: beyond the table")
        << false << false << "150" << 0 << "Диаметра 150 см нет в таблице (8–26 см)";
    QTest::newRow("no length chosen") << false << false << "24" << -1 << "Выберите длину";
    QTest::newRow("whips: the nearest") << true << false << "21" << 0 << "20|4.0|0";
    QTest::newRow("whips: a category") << true << true << "21" << 0 << "20|22|1";
    QTest::newRow("whips: a category the diameter lacks")
        << true << true << "21" << 1 << "Для диаметра 20 нет 2-го разряда высот";
}

void TestWorkTable::logPlacedByTheTallysRule()
{
    QFETCH(bool, whips);
    QFETCH(bool, categories);
    QFETCH(QString, entry);
    QFETCH(int, lengthIndex);
    QFETCH(QString, place);
    LogTables tables;
    tables.whips = whips;
    tables.categories = categories;
    tables.diameters = whips
                           ? QStringList{"16", "20", "24"}
                           : QStringList{"8", "10", "12", "14", "16", "18", "20", "22", "24", "26"};
    QStringList asked;
    tables.lengths = [&](const QString &diameter) {
        asked.append(diameter);
        return categories ? QStringList{"22", "нет"} : QStringList{"4.0", "5.0"};
    };
    const LogPlace placed = PlaceLog(*ParseTallyEntry(entry), lengthIndex, tables);
    QCOMPARE(
        placed.placed()
            ? QStringLiteral("%1|%2|%3").arg(placed.diameter, placed.length).arg(placed.category)
            : placed.refusal,
        place);
    // The lengths are read only for a diameter the log has.
    QCOMPARE(asked, placed.diameter.isEmpty() ? QStringList() : QStringList{placed.diameter});
}

void TestWorkTable::deleteCommandFollowsTheRows()
{
    QSignalSpy told(table_.get(), &WorkTable::canDeleteRowChanged);
    table_->startMaterial(Material::Roundwood);
    QVERIFY(!table_->contents().canDeleteRow());
    QCOMPARE(told.count(), 0);
    table_->insertRow();
    QVERIFY(table_->contents().canDeleteRow());
    QCOMPARE(told.takeFirst(), QVariantList{true});
    table_->insertRow();
    QCOMPARE(told.count(), 0); // told once
    // A new table leaves the command as it was, though the one row cannot be deleted.
    table_->startMaterial(Material::Roundwood);
    QVERIFY(!table_->contents().canDeleteRow());
    QCOMPARE(told.count(), 0);
    table_->undo();
    QCOMPARE(told.count(), 0); // three rows again: still true
    table_->selectCell(SpeciesCol, 3);
    table_->deleteRow();
    table_->deleteRow();
    QVERIFY(!table_->contents().canDeleteRow());
    QCOMPARE(told.takeFirst(), QVariantList{false});
}

void TestWorkTable::materialListsFollowTheSpecies()
{
    MaterialLists lists(table_->lists().folder(), boxes_);
    lists.loadSpecies();
    QCOMPARE(lists.counts().count(), 100);
    QCOMPARE(lists.counts().at(0), QStringLiteral("     1"));

    lists.loadMaterial(Material::Roundwood);
    QVERIFY(!lists.whips() && lists.tablePath().endsWith(QStringLiteral("vkrug.tab")));
    QCOMPARE(lists.lengths().count(), 8);
    QCOMPARE(lists.listOf(DiameterCol), &lists.diameters());
    QCOMPARE(lists.listOf(UnitVolumeCol), nullptr);

    // Whips: a species with categories, its diameter's categories as the lengths.
    lists.loadMaterial(Material::Whips);
    QVERIFY(lists.loadWhipsSpecies(1, QStringLiteral("24")));
    QVERIFY(lists.hasCategoryTable());
    QCOMPARE(lists.diameters().items, (QStringList{"20", "24"}));
    QCOMPARE(lists.lengths().items, (QStringList{"25", "23", "21"}));
    QVERIFY(lists.tablePath().endsWith(QStringLiteral("sv.tab")));
    // What the tally offers the species is read from the same tables.
    const std::optional<LogTables> logs = lists.logTables(0, QString(), QString());
    QVERIFY(logs && logs->whips && logs->categories);
    QCOMPARE(logs->lengths(QStringLiteral("20")), (QStringList{"22", "20", "18"}));

    // A species without categories, and one whose tables are missing: empty lists, its missing
    // volume table to look up in, the missing table told once.
    const int ash = static_cast<int>(Species.indexOf(QStringLiteral("Ясень"))) + 1;
    QVERIFY(lists.loadWhipsSpecies(ash, std::nullopt));
    QVERIFY(!lists.hasCategoryTable());
    QCOMPARE(lists.lengths().items, (QStringList{"10", "12"}));
    const int larch = static_cast<int>(Species.indexOf(QStringLiteral("Лиственница"))) + 1;
    boxes_.clear();
    QVERIFY(!lists.loadWhipsSpecies(larch, std::nullopt));
    QVERIFY(lists.lengths().items.isEmpty() && lists.diameters().items.isEmpty());
    QVERIFY(lists.tablePath().endsWith(VolumeTableName(larch)));
    QCOMPARE(boxes_.boxes.size(), 1);
    QVERIFY(!lists.logTables(larch - 1, QString(), QString()));
}

void TestWorkTable::historyJoinsAndDropsItsSteps()
{
    const auto step = [](int n) {
        HistoryStep made;
        made.changes.push_back(DetailsChanged{{}, {}});
        made.generationBefore = quint64(n);
        made.generationAfter = quint64(n + 1);
        return made;
    };
    UndoHistory history;
    for (int n = 0; n < 5; ++n)
        history.add(step(n));
    const quint64 mark = history.mark();
    QVERIFY(!history.hasStepsSince(mark));
    for (int n = 5; n < 8; ++n)
        history.add(step(n));
    QVERIFY(history.hasStepsSince(mark));

    // The three steps since the mark become one, from the first's start to the last's end.
    history.joinStepsSince(mark);
    QCOMPARE(history.undoCount(), 6);
    HistoryStep joined = history.takeLast(false);
    QCOMPARE(joined.changes.size(), std::size_t(3));
    QCOMPARE(joined.generationBefore, quint64(5));
    QCOMPARE(joined.generationAfter, quint64(8));
    history.moved(std::move(joined), false);
    QVERIFY(history.canRedo());
    QVERIFY(!history.hasStepsSince(mark));

    // A new step leaves nothing to redo; beyond the limit the oldest go, and a mark still
    // counts only the steps after it.
    history.add(step(8));
    QVERIFY(!history.canRedo());
    const quint64 late = history.mark();
    for (std::size_t n = 0; n < UndoHistory::Length; ++n)
        history.add(step(9));
    QCOMPARE(history.undoCount(), int(UndoHistory::Length));
    history.joinStepsSince(late);
    QCOMPARE(history.undoCount(), 1);
    QCOMPARE(history.takeLast(false).changes.size(), UndoHistory::Length);
}

void TestWorkTable::rowIndexAndSumsFollowTheRows()
{
    // Rows come and go at random: the first row of every key is found, and the totals are the
    // rule's.
    LotRows rows;
    ItemRowsModel model(rows.rows(), nullptr);
    rows.attach(&model);
    rows.reset({}, Species);
    QRandomGenerator random(11);
    const auto randomRow = [&] {
        return ItemRowOf({Species[random.bounded(3)], QStringLiteral("4.0"),
                          QString::number(20 + 2 * random.bounded(3)),
                          QString::number(1 + random.bounded(5)), QStringLiteral("0.19"),
                          QString()},
                         random.bounded(2));
    };
    for (int step = 0; step < 400; ++step) {
        const int count = rows.count();
        switch (count == 0 ? 0 : random.bounded(5)) {
        case 0:
            rows.insert(random.bounded(count + 1), {randomRow()});
            break;
        case 1:
            rows.insert(count, {randomRow(), randomRow()}); // at the end
            break;
        case 2:
            rows.remove(random.bounded(count), 1);
            break;
        case 3:
            rows.removeMovingUp(random.bounded(count));
            break;
        default:
            rows.replace(random.bounded(count), randomRow());
        }
        for (int probe = 0; probe < 3; ++probe) {
            const RowKey key = KeyOf(randomRow());
            int first = -1;
            for (int r = 0; r < rows.count() && first < 0; ++r)
                if (KeyOf(rows.at(r)) == key)
                    first = r;
            QCOMPARE(rows.find(key), first);
        }
        QCOMPARE(rows.totals(), SumTotals(Texts(rows.rows()), Species));
    }
}

void TestWorkTable::importedLogsAreOneStep()
{
    // Logs from a file join the lot as tallied ones: into the rows of their keys (the starting
    // row giving its place), a new row after the last, the volumes and totals from the tables;
    // one step of undo named by its label.
    table_->startMaterial(Material::Roundwood);
    const auto log = [](const char *species, const char *length, const char *diameter,
                        int hundredths) {
        TallyLog made;
        made.species = RowText(QString::fromUtf8(species));
        made.length = RowText(QString::fromUtf8(length));
        made.diameter = RowText(QString::fromUtf8(diameter));
        made.hundredths = hundredths;
        made.time = 1766000000;
        return made;
    };
    const QStringList started = snapshot();
    QCOMPARE(table_->importLogs({log("Сосна", "4.0", "24", 2430), log("Ель", "5.0", "10", 1010),
                                 log("Сосна", "4.0", "24", 2410)},
                                QStringLiteral("Импорт: 3 бревна")),
             2);
    QCOMPARE(table_->contents().rowCount(), 2);
    QCOMPARE(Texts(table_->contents().rows())[0].mid(0, 4),
             (QStringList{"Сосна", "4.0", "24", "     2"}));
    QCOMPARE(Texts(table_->contents().rows())[1].mid(0, 4),
             (QStringList{"Ель", "5.0", "10", "     1"}));
    QVERIFY(!Texts(table_->contents().rows())[0][RowVolumeCol].trimmed().isEmpty());
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    QCOMPARE(table_->contents().logs().size(), 3);
    QCOMPARE(table_->cursor().row(), 1); // the last log's row
    const QStringList imported = snapshot();
    QCOMPARE(table_->undo(), QStringLiteral("Импорт: 3 бревна"));
    QCOMPARE(snapshot(), started);
    QVERIFY(table_->contents().logs().isEmpty());
    table_->redo();
    QCOMPARE(snapshot(), imported);

    // A row that would pass the largest count refuses the whole import.
    TallyLog many = log("Сосна", "4.0", "24", 2400);
    many.pieces = MaxLotCount;
    QVERIFY_THROWS_EXCEPTION(Error, table_->importLogs({many}, QStringLiteral("Импорт")));
    QCOMPARE(snapshot(), imported);
}

void TestWorkTable::equalRowsTakeAndGiveLogsAtTheFirst()
{
    // Two equal rows: the tally, the import and the journal's removal all work on the first,
    // so that the second keeps what was typed into it.
    qint64 now = 100;
    table_->setClock([&] { return now++; });
    table_->startMaterial(Material::Roundwood);
    QVERIFY(table_->tally(0, 0, "24").taken);
    table_->insertRow(); // a copy of row 1: Сосна 3.0 × 24, 1 шт.
    const auto counts = [&] {
        QList<int> counts;
        for (const ItemRow &row : table_->contents().rows())
            counts.append(row.count);
        return counts;
    };
    QCOMPARE(counts(), (QList<int>{1, 1}));

    QCOMPARE(table_->tally(0, 0, "24.4").row, 1);
    QCOMPARE(counts(), (QList<int>{2, 1}));
    table_->selectCell(SpeciesCol, 2);
    table_->importLogs({LogOf("Сосна", "3.0", "24", 2350, 2)}, QStringLiteral("Импорт"));
    QCOMPARE(counts(), (QList<int>{4, 1}));
    QCOMPARE(table_->cursor().row(), 1); // the row that took the logs
    QCOMPARE(table_->rowOfLog(2), 1);

    // The tallied and the imported logs go: the first row gives their three pieces.
    const WorkTable::TallyOutcome removed = table_->removeLogs({1, 2});
    QVERIFY(removed.taken);
    QCOMPARE(removed.pieces, -3);
    QCOMPARE(counts(), (QList<int>{1, 1}));
    QVERIFY(logsFitTheRows());
    // Taking away by the tally comes from the first row as well.
    QCOMPARE(table_->tally(0, 0, "-24").row, 0); // the first row went
    QCOMPARE(counts(), (QList<int>{1}));
}

QTEST_GUILESS_MAIN(TestWorkTable)

void TestWorkTable::tallyKeepsEveryLog()
{
    qint64 now = 1797405302;
    table_->setClock([&] { return now++; });
    table_->startMaterial(Material::Roundwood);
    const int steps = table_->history().undoCount();
    for (const char *entry : {"24.3", "23*4", "8", "25,95*2", "24.0"})
        QVERIFY(table_->tally(0, 0, QString::fromUtf8(entry)).taken);
    QCOMPARE(logTexts(), (QStringList{"Сосна 3.0 × 24 (0) 24.3*1 @1797405302",
                                      "Сосна 3.0 × 24 (0) 23.0*4 @1797405303",
                                      "Сосна 3.0 × 8 (0) 8.0*1 @1797405304",
                                      "Сосна 3.0 × 26 (0) 25.95*2 @1797405305",
                                      "Сосна 3.0 × 24 (0) 24.0*1 @1797405306"}));
    QCOMPARE(table_->contents().lot().logs, table_->contents().logs());
    // Taken away: the newest logs of the class first, a part of an entry of several.
    QVERIFY(table_->tally(0, 0, "-24").taken);
    QVERIFY(table_->tally(0, 0, "-23,5*2").taken);
    QCOMPARE(logTexts(), (QStringList{"Сосна 3.0 × 24 (0) 24.3*1 @1797405302",
                                      "Сосна 3.0 × 24 (0) 23.0*2 @1797405303",
                                      "Сосна 3.0 × 8 (0) 8.0*1 @1797405304",
                                      "Сосна 3.0 × 26 (0) 25.95*2 @1797405305"}));
    QCOMPARE(table_->history().undoCount(), steps + 7); // one step an entry, its log with it
    table_->undo();
    table_->undo();
    QCOMPARE(logTexts().size(), 5);
    QCOMPARE(logTexts().back(), "Сосна 3.0 × 24 (0) 24.0*1 @1797405306");
    table_->redo();
    QCOMPARE(logTexts().back(), "Сосна 3.0 × 26 (0) 25.95*2 @1797405305");

    // Whips: the log keeps its category; a new table starts without logs, undone it has them.
    table_->startMaterial(Material::Whips);
    QVERIFY(table_->contents().logs().isEmpty());
    QVERIFY(table_->tally(0, 1, "23.4").taken);
    QCOMPARE(logTexts(), (QStringList{"Сосна 23 × 24 (2) 23.4*1 @1797405307"}));
    table_->undo();
    table_->undo();
    QCOMPARE(logTexts().size(), 4);
}

void TestWorkTable::rowsChangedByHandKeepTheLogsThatFit()
{
    // A row changed through the pick list is counted by hand: its logs stay as long as its
    // pieces hold them, the newest going first.
    qint64 now = 100;
    table_->setClock([&] { return now++; });
    table_->startMaterial(Material::Roundwood);
    table_->tally(0, 0, "24.1");
    table_->tally(0, 0, "24.2*2");
    table_->tally(0, 0, "24.3");
    QCOMPARE(logTexts().size(), 3);
    table_->selectCell(CountCol, 1);
    table_->pick(indexOf(CountCol, "     9")); // more than the logs: all stay
    QCOMPARE(logTexts().size(), 3);
    table_->pick(indexOf(CountCol, "     2"));
    QCOMPARE(logTexts(),
             (QStringList{"Сосна 3.0 × 24 (0) 24.1*1 @100", "Сосна 3.0 × 24 (0) 24.2*1 @101"}));
    const int steps = table_->history().undoCount();
    pickText(DiameterCol, 1, "26"); // another class: the logs are not its
    QVERIFY(table_->contents().logs().isEmpty());
    QCOMPARE(table_->history().undoCount(), steps + 1);
    table_->undo();
    QCOMPARE(logTexts().size(), 2);
    // A row copied holds the key's logs as well as the first; deleting one of them keeps them.
    table_->insertRow();
    table_->selectCell(SpeciesCol, 1);
    table_->deleteRow();
    QCOMPARE(logTexts().size(), 2);
    table_->deleteRow();
    QVERIFY(!table_->contents().canDeleteRow());
    table_->tally(1, 0, "30"); // another row, so that the last of the key can go
    table_->selectCell(SpeciesCol, 1);
    table_->deleteRow();
    QCOMPARE(logTexts(), (QStringList{"Ель 3.0 × 30 (0) 30.0*1 @103"}));
    QVERIFY(logsFitTheRows());
}

void TestWorkTable::logsTakenOutOfTheLot()
{
    qint64 now = 100;
    table_->setClock([&] { return now++; });
    table_->startMaterial(Material::Roundwood);
    table_->tally(0, 0, "24.1*3"); // row 1
    table_->tally(1, 0, "30");     // row 2
    table_->tally(0, 0, "24.9");   // row 1
    table_->tally(2, 0, "8");      // row 3, Лиственница
    QCOMPARE(table_->rowOfLog(1), 2);
    QCOMPARE(table_->rowOfLog(3), 3);
    QCOMPARE(table_->rowOfLog(4), 0);
    const QStringList before = snapshot();
    const int steps = table_->history().undoCount();

    // Every log of row 1 and the only one of row 2: both rows go.
    const WorkTable::TallyOutcome outcome = table_->removeLogs({2, 0, 1});
    QVERIFY(outcome.taken);
    QCOMPARE(outcome.message, "Убрано записей: 3 (№ 1, 2, 3), 5 шт.");
    QCOMPARE(logTexts(), (QStringList{"Лиственница 3.0 × 8 (0) 8.0*1 @103"}));
    QCOMPARE(table_->contents().rowCount(), 1);
    QCOMPARE(table_->contents().rows()[0].species.text(), "Лиственница");
    QCOMPARE(table_->history().undoCount(), steps + 1);
    QCOMPARE(texts(table_->contents().totals()), ruleTotals());
    QCOMPARE(table_->undo(), "убрано записей: 3 (№ 1, 2, 3), 5 шт.");
    QCOMPARE(snapshot(), before);

    // A row keeps the pieces counted by hand. One log is named with what it was.
    table_->selectCell(CountCol, 1);
    table_->pick(indexOf(CountCol, "    10"));
    QCOMPARE(table_->removeLogs({0}).message, "Убрана запись № 1: Сосна 3.0, 24.1 → 24, 3 шт.");
    QCOMPARE(table_->contents().rows()[0].count, 7);
    QCOMPARE(Texts(table_->contents().rows())[0][RowVolumeCol],
             FormatFixed(7 * table_->contents().rows()[0].unitVolume.number().value(), 12, 4));
    table_->undo();
    QCOMPARE(table_->removeLogs({2}).message, "Убрана запись № 3: Сосна 3.0, 24.9 → 24");
    table_->undo();

    // Refused when no row would be left.
    table_->startMaterial(Material::Roundwood);
    table_->tally(0, 0, "24*2");
    const QStringList only = snapshot();
    const WorkTable::TallyOutcome refused = table_->removeLogs({0});
    QVERIFY(!refused.taken);
    QCOMPARE(refused.message, "Единственную строку партии не убрать");
    QCOMPARE(snapshot(), only);
}

#include "tst_worktable.moc"
